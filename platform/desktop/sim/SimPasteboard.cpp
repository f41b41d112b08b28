#include "platform/desktop/sim/SimPasteboard.h"

namespace quillmere::desktop {

long SimPasteboard::clearContents()
{
    items_.clear();
    return ++changeCount_;
}

bool SimPasteboard::writeItems(const std::vector<PasteboardItem>& items)
{
    if (items.empty())
        return false;
    items_.insert(items_.end(), items.begin(), items.end());
    return true;
}

void SimPasteboard::reset()
{
    items_.clear();
    changeCount_ = 0;
}

} // namespace quillmere::desktop
