#include "platform/desktop/ScreenCapture.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveScreenCapture.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <cmath>

namespace quillmere::desktop {

ScreenCapture& ScreenCapture::shared()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().windowServer();
    static LiveScreenCapture live;
    return live;
}

std::vector<WindowInfo> pickableWindows(std::span<const WindowInfo> list, std::int64_t ownPid)
{
    constexpr double smallestSide = 40;
    constexpr double faintestAlpha = 0.05;
    std::vector<WindowInfo> pickable;
    for (const WindowInfo& window : list) {
        if (window.layer != 0)
            continue;
        if (window.ownerPid && *window.ownerPid == ownPid)
            continue;
        if (window.bounds.size.width < smallestSide || window.bounds.size.height < smallestSide)
            continue;
        if (window.alpha && *window.alpha < faintestAlpha)
            continue;
        pickable.push_back(window);
    }
    return pickable;
}

QSize pixelSize(const Size& points, double scale)
{
    return {static_cast<int>(std::lround(points.width * scale)), static_cast<int>(std::lround(points.height * scale))};
}

} // namespace quillmere::desktop
