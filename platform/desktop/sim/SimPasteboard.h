#pragma once

#include "platform/desktop/Pasteboard.h"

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

private:
    long changeCount_ = 0;
    std::vector<PasteboardItem> items_;
};

} // namespace quillmere::desktop
