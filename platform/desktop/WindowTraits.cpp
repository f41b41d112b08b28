#include "platform/desktop/WindowTraits.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/Xcb.h"

#include <QVariant>
#include <QWidget>

namespace quillmere::desktop {

namespace {
constexpr const char* nonActivatingProperty = "quillmereNonActivating";
constexpr const char* allDesktopsProperty = "quillmereAllDesktops";

// Desktop 0xFFFFFFFF and the sticky state, read by the window manager when it maps the window.
void stickOnX11(QWidget* window)
{
    const auto x = xcb::Connection::qt();
    if (!x)
        return;
    xcb_connection_t* connection = x->get();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::uint32_t everywhere = 0xFFFFFFFF;
    const xcb_atom_t desktop = x->atom("_NET_WM_DESKTOP");
    const xcb_atom_t state = x->atom("_NET_WM_STATE");
    const xcb_atom_t sticky = x->atom("_NET_WM_STATE_STICKY");
    if (desktop != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &everywhere);
    if (state != XCB_ATOM_NONE && sticky != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &sticky);
    xcb_flush(connection);
}
} // namespace

void markNonActivating(QWidget* window)
{
    window->setProperty(nonActivatingProperty, true);
}

bool isNonActivating(const QWidget* window)
{
    return window && window->window()->property(nonActivatingProperty).toBool();
}

void markOnAllDesktops(QWidget* window)
{
    window->setProperty(allDesktopsProperty, true);
    if (backend() == Backend::live)
        stickOnX11(window);
}

bool isOnAllDesktops(const QWidget* window)
{
    return window && window->window()->property(allDesktopsProperty).toBool();
}

} // namespace quillmere::desktop
