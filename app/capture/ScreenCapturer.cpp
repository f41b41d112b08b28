#include "app/capture/ScreenCapturer.h"

#include "app/base/L.h"
#include "platform/desktop/Workspace.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

using desktop::ScreenCapture;
using desktop::ScreenCaptureError;

// Only the GUI thread reads or fills it.
std::vector<QPointer<QWidget>>& capturable()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

namespace screenCapturer {

void registerCapturable(QWidget* window)
{
    auto& windows = capturable();
    std::erase_if(windows, [](const QPointer<QWidget>& entry) { return entry.isNull(); });
    if (window && std::none_of(windows.begin(), windows.end(), [&](const auto& entry) { return entry == window; }))
        windows.emplace_back(window);
}

std::vector<const QWidget*> shownOwnWindows()
{
    std::vector<const QWidget*> shown;
    for (const QPointer<QWidget>& window : capturable())
        if (window && window->isVisible())
            shown.push_back(window.data());
    return shown;
}

std::vector<ScreenShot> capture(const std::vector<desktop::Screen>& screens)
{
    return ScreenCapture::shared().freeze(screens, shownOwnWindows());
}

QImage capture(std::uint32_t windowNumber)
{
    return ScreenCapture::shared().grabWindow(windowNumber);
}

desktop::FrameSource regionSource(const desktop::Screen& screen, const desktop::Rect& rect)
{
    return ScreenCapture::shared().regionSource(screen, rect);
}

std::vector<WindowInfo> visibleWindows()
{
    const auto list = ScreenCapture::shared().windowList();
    return desktop::pickableWindows(list, desktop::Workspace::shared().currentApplication().pid);
}

std::optional<QString> failureDescription(ScreenCaptureError::Kind kind)
{
    switch (kind) {
    case ScreenCaptureError::Kind::noDisplay:
        return L("That screen is not available for capture.");
    case ScreenCaptureError::Kind::noWindow:
        return L("That window is not available for capture.");
    case ScreenCaptureError::Kind::permissionDeclined:
    case ScreenCaptureError::Kind::failed:
        break;
    }
    return std::nullopt;
}

} // namespace screenCapturer

std::optional<std::array<int, 3>> pixelColor(const QImage& image, double x, double y)
{
    const double column = std::trunc(x);
    const double row = std::trunc(y);
    if (column < 0 || row < 0 || column >= image.width() || row >= image.height())
        return std::nullopt;
    const QColor colour = image.pixelColor(int(column), int(row)).toRgb();
    return std::array<int, 3>{colour.red(), colour.green(), colour.blue()};
}

} // namespace quillmere
