#pragma once

#include "platform/desktop/Pasteboard.h"

#include <filesystem>
#include <optional>

namespace quillmere::desktop {

// The simulated desktop's general pasteboard, shared by every simulated
// application in the process.
class SimPasteboard final : public Pasteboard {
public:
    long changeCount() const override { return changeCount_; }
    long clearContents() override;
    bool writeItems(const std::vector<PasteboardItem>& items) override;
    std::vector<PasteboardItem> items() const override { return items_; }

    void reset();

    // Keeps the contents in a file as well, the way other processes see the
    // user's pasteboard (QUILLMERE_SIM_PASTEBOARD in a headless run): taken
    // from it now when it holds any, written back after every change.
    void mirror(std::filesystem::path file);

private:
    void save() const;

    long changeCount_ = 0;
    std::vector<PasteboardItem> items_;
    std::optional<std::filesystem::path> mirror_;
};

} // namespace quillmere::desktop
