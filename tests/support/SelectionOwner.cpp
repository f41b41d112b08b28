#include "tests/support/SelectionOwner.h"

#include "tests/support/XcbClient.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quillmere::testing {

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const noexcept { std::free(pointer); }
};

} // namespace

SelectionOwner::SelectionOwner(Manner manner, QByteArray text, std::size_t piece)
    : manner_(manner), text_(std::move(text)), piece_(piece)
{
    const xcb_screen_t* screen = nullptr;
    connection_ = xcbclient::connect(screen);
    if (!connection_)
        return;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    xcb_set_selection_owner(connection_, window_, clipboard, XCB_CURRENT_TIME);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeDeleter> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard), nullptr));
    owns_ = owner && owner->owner == window_;
    thread_ = std::thread([this] { serve(); });
}

SelectionOwner::~SelectionOwner()
{
    if (!connection_)
        return;
    stopping_ = true;
    xcbclient::wake(connection_, window_);
    thread_.join();
    xcb_disconnect(connection_);
}

xcb_atom_t SelectionOwner::atom(const std::string& name) const
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void SelectionOwner::serve()
{
    while (!stopping_) {
        const std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(xcb_wait_for_event(connection_));
        if (!event)
            return;
        const std::uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_SELECTION_REQUEST) {
            ++requests_;
            if (manner_ != Manner::silent)
                answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
        } else if (kind == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (!finished_ && notify->window == requestor_ && notify->atom == property_
                && notify->state == XCB_PROPERTY_DELETE)
                sendNext();
        }
        xcb_flush(connection_);
    }
}

void SelectionOwner::answer(const xcb_selection_request_event_t& request)
{
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    if (request.target == atom("TARGETS")) {
        const xcb_atom_t targets[] = {atom("TARGETS"), utf8};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2,
                            targets);
    } else if (request.target == utf8) {
        const std::uint32_t values[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, values);
        const auto size = static_cast<std::uint32_t>(text_.size());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, atom("INCR"), 32, 1,
                            &size);
        requestor_ = request.requestor;
        property_ = property;
        sent_ = 0;
        finished_ = false;
    } else {
        notify.property = XCB_ATOM_NONE;
    }
    xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
}

void SelectionOwner::sendNext()
{
    if (manner_ == Manner::stopsMidway && sent_ > 0)
        return;
    const std::size_t length = std::min(piece_, std::size_t(text_.size()) - sent_);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor_, property_, atom("UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(length), text_.constData() + sent_);
    sent_ += length;
    // The empty piece that ends the transfer has gone too.
    finished_ = length == 0;
}

} // namespace quillmere::testing
