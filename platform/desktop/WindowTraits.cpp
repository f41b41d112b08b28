#include "platform/desktop/WindowTraits.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/Xcb.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace quillmere::desktop {

namespace {
constexpr const char* nonActivatingProperty = "quillmereNonActivating";
constexpr const char* allDesktopsProperty = "quillmereAllDesktops";

xcb_atom_t intern(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

// Desktop 0xFFFFFFFF and the sticky state, read by the window manager when it maps the window.
void stickOnX11(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::uint32_t everywhere = 0xFFFFFFFF;
    const xcb_atom_t desktop = intern(connection, "_NET_WM_DESKTOP");
    const xcb_atom_t state = intern(connection, "_NET_WM_STATE");
    const xcb_atom_t sticky = intern(connection, "_NET_WM_STATE_STICKY");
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
