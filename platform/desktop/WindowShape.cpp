#include "platform/desktop/WindowShape.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/Xcb.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>

#include <vector>

namespace quillmere::desktop {

namespace {

constexpr const char* inputRegionProperty = "quillmereInputRegion";

void shapeInputOnX11(QWidget* window, const std::optional<QRegion>& region)
{
    const auto x = xcb::Connection::qt();
    QWindow* handle = window->windowHandle();
    if (!x || !handle)
        return; // applied by the owner when the window is made
    xcb_connection_t* connection = x->get();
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
    const auto x = xcb::Connection::qt();
    return !x || xcb::compositing(*x);
}

} // namespace quillmere::desktop
