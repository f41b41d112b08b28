#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QObject>

#include <memory>

namespace quillmere::desktop {

// The X11 clipboard through QClipboard. Types travel as MIME types (custom
// types under their own name); X11 holds one item, so several file items
// share one URI list.
class LivePasteboard final : public QObject, public Pasteboard {
    Q_OBJECT
public:
    LivePasteboard();

    long changeCount() const override { return changeCount_; }
    long clearContents() override;
    bool writeItems(const std::vector<PasteboardItem>& items) override;
    std::vector<PasteboardItem> items() const override;
    // Reads only the target list, and the password-manager hint when offered.
    std::vector<std::string> types() const override;
    // Converts only the one target asked for.
    std::optional<QByteArray> data(const std::string& type) const override;
    // File addresses come from the URI list, else from the file manager's
    // copied-files target.
    std::vector<std::string> strings(const std::string& type) const override;

    // Set once another client converted any type of our last write.
    bool lastWriteServed() const override { return !served_ || *served_; }

    static std::string mimeTypeFor(const std::string& type);
    static std::string typeForMimeType(const std::string& mimeType);

private:
    long changeCount_ = 0;
    std::shared_ptr<bool> served_;
};

} // namespace quillmere::desktop
