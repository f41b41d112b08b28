#include "platform/desktop/sim/SimLoginItems.h"

namespace quillmere::desktop {

SimLoginItems& SimLoginItems::shared()
{
    static SimLoginItems items;
    return items;
}

void SimLoginItems::registerApp()
{
    if (failure_)
        throw LoginItemError(*failure_);
    enabled_ = true;
}

void SimLoginItems::unregisterApp()
{
    if (failure_)
        throw LoginItemError(*failure_);
    enabled_ = false;
}

} // namespace quillmere::desktop
