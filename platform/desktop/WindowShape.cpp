#include "platform/desktop/WindowShape.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace quillmere::desktop {

namespace {

constexpr const char* inputRegionProperty = "quillmereInputRegion";

xcb_connection_t* qtConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void shapeInputOnX11(QWidget* window, const std::optional<QRegion>& region)
{
    xcb_connection_t* connection = qtConnection();
    QWindow* handle = window->windowHandle();
    if (!connection || !handle)
        return; // applied by the owner when the window is made
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present)
        return;
    const auto id = static_cast<xcb_window_t>(handle->winId());
    if (!region) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
    } else {
        // The server counts device pixels.
        const double scale = handle->devicePixelRatio();
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& rect : *region) {
            const QRect pixels = QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale)
                                     .toAlignedRect();
            rectangles.push_back({static_cast<std::int16_t>(pixels.x()), static_cast<std::int16_t>(pixels.y()),
                                  static_cast<std::uint16_t>(pixels.width()), static_cast<std::uint16_t>(pixels.height())});
        }
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

bool compositingOnX11()
{
    xcb_connection_t* connection = qtConnection();
    if (!connection)
        return true;
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen))
        std::free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // nobody ever claimed it
    xcb_get_selection_owner_reply_t* owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

} // namespace

void setInputRegion(QWidget* window, const std::optional<QRegion>& region)
{
    window->setProperty(inputRegionProperty, region ? QVariant::fromValue(*region) : QVariant());
    if (backend() == Backend::live)
        shapeInputOnX11(window, region);
}

std::optional<QRegion> inputRegion(const QWidget* window)
{
    const QVariant value = window->property(inputRegionProperty);
    if (!value.isValid())
        return std::nullopt;
    return value.value<QRegion>();
}

bool compositing()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().compositing;
    return compositingOnX11();
}

} // namespace quillmere::desktop
