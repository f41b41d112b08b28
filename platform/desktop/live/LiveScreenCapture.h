#pragma once

#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/live/ShmGrabber.h"
#include "platform/desktop/live/Xcb.h"

#include <memory>

namespace quillmere::desktop {

// Screen grabs on X11 over a connection of its own: screens and rectangles
// from the root window through MIT-SHM, a window from its Composite pixmap
// while a compositor runs (so covered parts show), else from the screen.
// X has no permission for this, so none is ever declined.
class LiveScreenCapture final : public ScreenCapture {
public:
    LiveScreenCapture();
    ~LiveScreenCapture() override;

    std::vector<ScreenShot> freeze(const std::vector<Screen>& screens,
        const std::vector<const QWidget*>& letThrough) override;
    QImage grabWindow(std::uint32_t number) override;
    FrameSource regionSource(const Screen& screen, const Rect& rect) override;
    std::vector<WindowInfo> windowList() override;
    std::optional<DesktopPicture> desktopPicture(const Screen& screen) override;

private:
    // The connection, opened on first use; throws when there is no X server.
    xcb::Connection& connection();
    ShmGrabber& grabber();
    QImage grabFromScreen(const QRect& frame);
    QImage grabFromComposite(xcb_window_t topLevel, const QRect& frame);

    std::unique_ptr<xcb::Connection> connection_;
    std::unique_ptr<ShmGrabber> grabber_;
};

} // namespace quillmere::desktop
