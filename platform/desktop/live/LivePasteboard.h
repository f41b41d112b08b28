#pragma once

#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/live/SelectionReader.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quillmere::desktop {

// The X11 clipboard. Writes and the change count go through QClipboard;
// reads ask the owner over a connection of their own and wait for it at
// most a second (the GUI thread must stay free to answer when the owner is
// this process, unless it reads itself). Types travel as MIME types (custom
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
    // Our own copy is read at once on the GUI thread, another client's elsewhere.
    bool readsWaitOnOwner() const override;
    // Reads only the target list, and the password-manager hint when offered.
    std::vector<std::string> types() const override;
    // Converts only the one target asked for.
    std::optional<QByteArray> data(const std::string& type) const override;
    // File addresses come from the URI list, else from the file manager's
    // copied-files target.
    std::vector<std::string> strings(const std::string& type) const override;

    // The clipboard's owner changes are announced (XFixes selection notices).
    bool watchChanges(std::function<void()> changed) override;

    // Set once another client converted any type of our last write.
    bool lastWriteServed() const override { return !served_ || *served_; }

    static std::string mimeTypeFor(const std::string& type);
    static std::string typeForMimeType(const std::string& mimeType);

    class Offer;

private:
    // The owner's targets and data: this process's own copy when the GUI
    // thread reads it, else the owner's answers.
    std::unique_ptr<Offer> offer() const;

    long changeCount_ = 0;
    std::function<void()> changed_;
    mutable SelectionReader reader_;
    std::shared_ptr<bool> served_;
};

} // namespace quillmere::desktop
