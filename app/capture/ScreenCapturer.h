#pragma once

#include "platform/desktop/ScreenCapture.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QWidget;

namespace quillmere {

// The app's one way to pictures of the screen: the desktop's grabs with
// this app's own windows left out, except those registered as capturable.
namespace screenCapturer {

using desktop::ScreenShot;
using desktop::WindowInfo;

// Registers one of this app's windows (a shelf panel, say) as allowed in
// frozen pictures while it is visible. A destroyed window drops out by itself.
void registerCapturable(QWidget* window);
// The registered windows that are visible now, in registration order.
std::vector<const QWidget*> shownOwnWindows();

// One shot per screen that could be taken, in the order given.
// Throws ScreenCaptureError (noDisplay when none could be taken).
std::vector<ScreenShot> capture(const std::vector<desktop::Screen>& screens);
// Throws ScreenCaptureError (noWindow).
QImage capture(std::uint32_t windowNumber);
// Rect in the screen's own points, origin bottom-left.
desktop::FrameSource regionSource(const desktop::Screen& screen, const desktop::Rect& rect);
// Other applications' pickable windows, front to back.
std::vector<WindowInfo> visibleWindows();

// The text of a grab's own failures (no display, no window), in the
// current language; none for the desktop's other errors.
std::optional<QString> failureDescription(desktop::ScreenCaptureError::Kind kind);

} // namespace screenCapturer

// The 8-bit sRGB components of one pixel (coordinates truncated toward
// zero, counted from the top-left); none outside the picture.
std::optional<std::array<int, 3>> pixelColor(const QImage& image, double x, double y);

} // namespace quillmere
