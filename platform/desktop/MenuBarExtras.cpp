#include "platform/desktop/MenuBarExtras.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveMenuBarExtras.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimMenuBarExtras.h"

namespace quillmere::desktop {

MenuBarExtras& MenuBarExtras::shared()
{
    if (backend() == Backend::sim) {
        static SimMenuBarExtras sim(SimDesktop::shared());
        return sim;
    }
    static LiveMenuBarExtras live;
    return live;
}

namespace screens {

namespace {

double firstScreenTop()
{
    const auto first = main();
    return first ? first->frame.maxY() : 0;
}

} // namespace

Rect topDown(const Rect& rect)
{
    return {{rect.minX(), firstScreenTop() - rect.maxY()}, rect.size};
}

Point topDown(Point point)
{
    return {point.x, firstScreenTop() - point.y};
}

Point fromTopDown(Point point)
{
    return {point.x, firstScreenTop() - point.y};
}

} // namespace screens

} // namespace quillmere::desktop
