#include "platform/desktop/PointerMonitor.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveInput.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quillmere::desktop {

GlobalPointerMonitor::GlobalPointerMonitor(MoveHandler onMove, DownHandler onDown)
    : onMove_(std::move(onMove))
    , onDown_(std::move(onDown))
{
    if (backend() == Backend::sim) {
        SimDesktop::shared().addPointerMonitor(this);
        active_ = true;
    } else if (live::LiveInput* input = live::LiveInput::shared(); input && input->worker().canObserve()) {
        input->addPointerMonitor(this);
        active_ = true;
    }
}

GlobalPointerMonitor::~GlobalPointerMonitor()
{
    if (!active_)
        return;
    if (backend() == Backend::sim)
        SimDesktop::shared().removePointerMonitor(this);
    else
        live::LiveInput::shared()->removePointerMonitor(this);
}

unsigned pressedMouseButtons()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().pressedButtons();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return 0;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return 0;
    xcb_query_pointer_reply_t* reply
        = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply)
        return 0;
    const unsigned mask = reply->mask;
    std::free(reply);
    return ((mask & XCB_KEY_BUT_MASK_BUTTON_1) ? 1u : 0u) | ((mask & XCB_KEY_BUT_MASK_BUTTON_3) ? 2u : 0u)
        | ((mask & XCB_KEY_BUT_MASK_BUTTON_2) ? 4u : 0u);
}

} // namespace quillmere::desktop
