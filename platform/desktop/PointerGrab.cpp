#include "platform/desktop/PointerGrab.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/Xcb.h"

#include <QWidget>
#include <QWindow>

namespace quillmere::desktop {

PointerGrab::~PointerGrab()
{
    release();
}

bool PointerGrab::take(QWidget& window)
{
    if (held_)
        return true;
    if (backend() != Backend::live)
        return false;
    const auto x = xcb::Connection::qt();
    QWindow* handle = window.windowHandle();
    if (!x || !handle || !window.isVisible())
        return false;
    // Owner events: over the app's own windows events arrive as they always
    // do; anywhere else they come to this window instead of the client below.
    constexpr std::uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
        | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    const auto cookie = xcb_grab_pointer(x->get(), 1, static_cast<xcb_window_t>(handle->winId()), events,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                         XCB_CURRENT_TIME);
    const xcb::Reply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(x->get(), cookie, nullptr));
    held_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    return held_;
}

void PointerGrab::release()
{
    if (!held_)
        return;
    held_ = false;
    if (const auto x = xcb::Connection::qt()) {
        xcb_ungrab_pointer(x->get(), XCB_CURRENT_TIME);
        x->flush();
    }
}

} // namespace quillmere::desktop
