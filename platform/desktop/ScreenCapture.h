#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/Screens.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace quillmere::desktop {

// Why a grab failed. The first three are the desktop's own answers; failed
// is anything else the window system reported.
class ScreenCaptureError : public std::runtime_error {
public:
    enum class Kind {
        // The user has not allowed this app to record the screen.
        permissionDeclined,
        // The screen's display is not (or no longer) there.
        noDisplay,
        // No window on screen has that number.
        noWindow,
        failed,
    };

    ScreenCaptureError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// One frozen screen. The picture is round(points × scale) pixels each way,
// Format_RGB32 (what X delivers, so a grab costs no copy; convert once where
// another byte order is needed), device pixel ratio 1. The fourth byte of
// each pixel is padding X leaves at 0: read pixels through QImage (pixel(),
// convertToFormat()), never as alpha.
struct ScreenShot {
    Screen screen;
    QImage image;
};

// One window as the window list reports it, front to back.
struct WindowInfo {
    // The window's number (an X window id on X11).
    std::uint32_t number = 0;
    // 0 for ordinary windows, dialogs and utility windows; others (docks,
    // menus, panels, overlays) sit on other layers.
    int layer = 0;
    // Absent when the window does not say which process made it.
    std::optional<std::int64_t> ownerPid;
    // The owning application's name; empty when unknown.
    std::string ownerName;
    // The window with its frame, in global points, y up.
    Rect bounds;
    // Absent when the window sets none (it is then opaque).
    std::optional<double> alpha;
};

// The picture on a screen's desktop.
struct DesktopPicture {
    // Equal keys name the same picture (a file URL, a root pixmap with its
    // part), so a cache may keep what it made from it.
    std::string key;
    // Reads the picture; a null image when it can no longer be read.
    std::function<QImage()> read;
};

// Takes a new picture of one rectangle on every call; throws
// ScreenCaptureError. Call it on the GUI thread.
using FrameSource = std::function<QImage()>;

// Pictures of the screens and the windows on them. Everything runs on the
// GUI thread and throws ScreenCaptureError.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    static ScreenCapture& shared();

    // One shot per screen whose display is there, in the order given,
    // without the pointer and without this app's windows except the visible
    // ones in letThrough. noDisplay when not one could be taken.
    virtual std::vector<ScreenShot> freeze(const std::vector<Screen>& screens,
        const std::vector<const QWidget*>& letThrough) = 0;

    // The picture of one window on screen, frame included, at full pixel
    // size, without a shadow. noWindow when no window on screen has that number.
    virtual QImage grabWindow(std::uint32_t number) = 0;

    // A source for a rectangle in the screen's own points (origin at its
    // bottom-left corner). Every frame leaves all of this app's windows out.
    // noDisplay when the screen's display is not there.
    virtual FrameSource regionSource(const Screen& screen, const Rect& rect) = 0;

    // Every window on screen, front to back, this app's included; empty when
    // the list cannot be read.
    virtual std::vector<WindowInfo> windowList() = 0;

    // The desktop picture of a screen; none when the desktop shows none.
    virtual std::optional<DesktopPicture> desktopPicture(const Screen& screen) = 0;

    // Only this app's visible windows, back to front over transparency, in a
    // rectangle of global points at the screen's scale. The same on a live
    // desktop, where a grab of the screen could not leave the others out.
    QImage grabOwn(const Screen& screen, const Rect& rect);

protected:
    // One of this app's windows as it shows on screen, and where its content
    // lies in that picture (in points): what a window manager adds around it
    // lies outside. The widget's own drawing, unless a backend adds a frame.
    struct OwnPicture {
        QImage image;
        QPointF contentAt;
    };
    virtual OwnPicture ownWindowPicture(QWidget& window);
};

// The windows a user may pick: other processes' windows on layer 0 of at
// least 40 × 40 points whose alpha, when given, is at least 0.05; in list order.
std::vector<WindowInfo> pickableWindows(std::span<const WindowInfo> list, std::int64_t ownPid);

// The pixel size of a picture of points at a scale: each side rounded half
// away from zero.
QSize pixelSize(const Size& points, double scale);

} // namespace quillmere::desktop
