#include "platform/desktop/live/LiveScreenCapture.h"

#include "platform/desktop/live/LiveDisplays.h"
#include "platform/desktop/live/LiveWindowList.h"
#include "platform/desktop/live/OwnWindowsAside.h"

#include <xcb/composite.h>

#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quillmere::desktop {

namespace {

using Kind = ScreenCaptureError::Kind;

QRect rootRect(const xcb::Connection& connection)
{
    return {0, 0, connection.screen().width_in_pixels, connection.screen().height_in_pixels};
}

// A picture of exactly `pixels`, scaled when the display's pixels and the
// screen's points times its scale disagree.
QImage sized(QImage image, QSize pixels)
{
    if (image.size() == pixels)
        return image;
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

LiveScreenCapture::LiveScreenCapture() = default;

LiveScreenCapture::~LiveScreenCapture()
{
    grabber_.reset();
}

xcb::Connection& LiveScreenCapture::connection()
{
    if (connection_ && connection_->broken()) {
        grabber_.reset();
        connection_.reset();
    }
    if (!connection_)
        connection_ = xcb::Connection::open();
    if (!connection_)
        throw ScreenCaptureError(Kind::failed, "The X display cannot be reached.");
    connection_->discardEvents();
    return *connection_;
}

ShmGrabber& LiveScreenCapture::grabber()
{
    xcb::Connection& x = connection();
    if (!grabber_)
        grabber_ = std::make_unique<ShmGrabber>(x);
    return *grabber_;
}

std::vector<ScreenShot> LiveScreenCapture::freeze(const std::vector<Screen>& screens,
    const std::vector<const QWidget*>& letThrough)
{
    xcb::Connection& x = connection();
    ShmGrabber& grab = grabber();
    const LiveDisplays displays = LiveDisplays::read(x);
    struct Target {
        const Screen* screen;
        QRect pixels;
    };
    std::vector<Target> targets;
    QRect area;
    for (const Screen& screen : screens) {
        const auto pixels = displays.pixels(screen);
        if (!pixels || !rootRect(x).contains(*pixels))
            continue;
        targets.push_back({&screen, *pixels});
        area |= screens::toQt(screen.frame);
    }
    if (targets.empty())
        throw ScreenCaptureError(Kind::noDisplay, "No screen could be taken.");
    std::vector<ScreenShot> shots;
    const OwnWindowsAside aside(x, area, letThrough);
    for (const Target& target : targets)
        shots.push_back({*target.screen,
            sized(grab.grab(x.root(), target.pixels), pixelSize(target.screen->frame.size, target.screen->backingScale))});
    return shots;
}

QImage LiveScreenCapture::grabWindow(std::uint32_t number)
{
    xcb::Connection& x = connection();
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x.get(), xcb_get_window_attributes(x.get(), number), &error));
    std::free(error);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        throw ScreenCaptureError(Kind::noWindow, "No window on screen has that number.");
    // The frame the window list reports: the client grown by its extents.
    const LiveDisplays displays = LiveDisplays::read(x);
    QRect frame;
    for (const LiveWindow& window : readWindowList(x, displays))
        if (window.info.number == number)
            frame = window.framePixels;
    const xcb_window_t topLevel = xcb::topLevelOf(x, number);
    if (frame.isEmpty() || topLevel == XCB_NONE)
        throw ScreenCaptureError(Kind::noWindow, "No window on screen has that number.");
    if (xcb::compositing(x))
        if (QImage picture = grabFromComposite(topLevel, frame); !picture.isNull())
            return picture;
    return grabFromScreen(frame);
}

QImage LiveScreenCapture::grabFromComposite(xcb_window_t topLevel, const QRect& frame)
{
    xcb::Connection& x = connection();
    const xcb_query_extension_reply_t* composite = xcb_get_extension_data(x.get(), &xcb_composite_id);
    if (!composite || !composite->present)
        return {};
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), topLevel), &error));
    std::free(std::exchange(error, nullptr));
    const xcb::Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(x.get(), xcb_translate_coordinates(x.get(), topLevel, x.root(), 0, 0), &error));
    std::free(std::exchange(error, nullptr));
    if (!geometry || !place)
        throw ScreenCaptureError(Kind::noWindow, "The window went away.");
    const xcb_pixmap_t pixmap = xcb_generate_id(x.get());
    const auto named = xcb_composite_name_window_pixmap_checked(x.get(), topLevel, pixmap);
    if (xcb::Reply<xcb_generic_error_t> refused{xcb_request_check(x.get(), named)})
        return {};
    // The pixmap holds the top level with its border; cut out the frame the
    // list reports, which may differ when the client sets frame extents of
    // its own (client-side decorations).
    const QRect pixmapArea(place->dst_x - geometry->border_width, place->dst_y - geometry->border_width,
        geometry->width + 2 * geometry->border_width, geometry->height + 2 * geometry->border_width);
    const QRect wanted = frame.intersected(pixmapArea).translated(-pixmapArea.topLeft());
    QImage picture;
    try {
        picture = grabber().grab(pixmap, wanted);
    } catch (...) {
        xcb_free_pixmap(x.get(), pixmap);
        throw;
    }
    xcb_free_pixmap(x.get(), pixmap);
    x.flush();
    return picture;
}

QImage LiveScreenCapture::grabFromScreen(const QRect& frame)
{
    xcb::Connection& x = connection();
    const QRect visible = frame.intersected(rootRect(x));
    if (visible.isEmpty())
        throw ScreenCaptureError(Kind::noWindow, "The window lies off every screen.");
    QImage part = grabber().grab(x.root(), visible);
    if (visible == frame)
        return part;
    // Parts off the screens stay clear, so the picture keeps the frame's size.
    QImage whole(frame.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.drawImage(visible.topLeft() - frame.topLeft(), part);
    return whole;
}

FrameSource LiveScreenCapture::regionSource(const Screen& screen, const Rect& rect)
{
    xcb::Connection& x = connection();
    const LiveDisplays displays = LiveDisplays::read(x);
    const auto display = displays.pixels(screen);
    if (!display || !rootRect(x).contains(*display))
        throw ScreenCaptureError(Kind::noDisplay, "The screen's display is not there.");
    const double scale = screen.backingScale;
    const QRect pixels = QRect(display->x() + static_cast<int>(std::lround(rect.minX() * scale)),
        display->y() + static_cast<int>(std::lround((screen.frame.size.height - rect.maxY()) * scale)),
        static_cast<int>(std::lround(rect.size.width * scale)), static_cast<int>(std::lround(rect.size.height * scale)))
                             .intersected(*display);
    const QSize size = pixelSize(rect.size, scale);
    // Our windows over the rectangle in Qt's coordinates, y down.
    const QRect area = screens::toQt(Rect{{screen.frame.minX() + rect.minX(), screen.frame.minY() + rect.minY()}, rect.size});
    return [this, pixels, size, area] {
        xcb::Connection& x = connection();
        if (pixels.isEmpty() || !rootRect(x).contains(pixels))
            throw ScreenCaptureError(Kind::noDisplay, "The screen's display is gone.");
        const OwnWindowsAside aside(x, area, {});
        return sized(grabber().grab(x.root(), pixels), size);
    };
}

std::vector<WindowInfo> LiveScreenCapture::windowList()
{
    std::vector<WindowInfo> list;
    try {
        xcb::Connection& x = connection();
        for (LiveWindow& window : readWindowList(x, LiveDisplays::read(x)))
            list.push_back(std::move(window.info));
    } catch (const ScreenCaptureError&) {
        // No display: nothing is listed.
    }
    return list;
}

std::optional<DesktopPicture> LiveScreenCapture::desktopPicture(const Screen& screen)
{
    xcb::Connection& x = connection();
    xcb_pixmap_t pixmap = XCB_NONE;
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
        if (const auto id = xcb::values32(x, x.root(), name, XCB_ATOM_PIXMAP); id && !id->empty() && (*id)[0] != XCB_NONE) {
            pixmap = (*id)[0];
            break;
        }
    const auto display = LiveDisplays::read(x).pixels(screen);
    if (pixmap == XCB_NONE || !display)
        return std::nullopt;
    char key[96];
    std::snprintf(key, sizeof key, "x11-root-pixmap:0x%08x@%d,%d+%dx%d", pixmap, display->x(), display->y(),
        display->width(), display->height());
    const QRect part = *display;
    return DesktopPicture{key, [this, pixmap, part]() -> QImage {
        try {
            xcb::Connection& x = connection();
            xcb_generic_error_t* error = nullptr;
            const xcb::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), pixmap), &error));
            std::free(error);
            if (!geometry)
                return {};
            // A desktop picture smaller than the root gives the part it has.
            const QRect area = part.intersected(QRect(0, 0, geometry->width, geometry->height));
            return area.isEmpty() ? QImage() : grabber().grab(pixmap, area).copy();
        } catch (const ScreenCaptureError&) {
            return {};
        }
    }};
}

} // namespace quillmere::desktop
