#include "platform/desktop/PointerMonitor.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveInput.h"
#include "platform/desktop/live/Xcb.h"
#include "platform/desktop/sim/SimDesktop.h"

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
    const auto x = xcb::Connection::qt();
    if (!x)
        return 0;
    const xcb::Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(x->get(), xcb_query_pointer(x->get(), x->root()), nullptr));
    if (!reply)
        return 0;
    const unsigned mask = reply->mask;
    return ((mask & XCB_KEY_BUT_MASK_BUTTON_1) ? 1u : 0u) | ((mask & XCB_KEY_BUT_MASK_BUTTON_3) ? 2u : 0u)
        | ((mask & XCB_KEY_BUT_MASK_BUTTON_2) ? 4u : 0u);
}

} // namespace quillmere::desktop
