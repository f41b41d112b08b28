#include "platform/desktop/live/Xcb.h"

#include <QGuiApplication>

#include <cstring>
#include <xcb/res.h>

namespace quillmere::desktop::xcb {

std::unique_ptr<Connection> Connection::open(const char* display)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    return onScreen(connection, screenNumber, true);
}

std::unique_ptr<Connection> Connection::qt()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // Qt connects to the screen $DISPLAY names, as xcb_connect does.
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber))
        std::free(host);
    return onScreen(x11->connection(), screenNumber, false);
}

std::unique_ptr<Connection> Connection::onScreen(xcb_connection_t* connection, int screenNumber, bool owned)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        if (owned)
            xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<Connection>(new Connection(connection, screens.data, screenNumber, owned));
}

Connection::Connection(xcb_connection_t* connection, const xcb_screen_t* screen, int screenNumber, bool owned)
    : connection_(connection), owned_(owned), screen_(screen), screenNumber_(screenNumber)
{
}

Connection::~Connection()
{
    if (owned_)
        xcb_disconnect(connection_);
}

xcb_atom_t Connection::atom(std::string_view name)
{
    const std::string key(name);
    if (const auto found = atoms_.find(key); found != atoms_.end())
        return found->second;
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(key.size()), key.data());
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    if (atom != XCB_ATOM_NONE)
        atoms_.emplace(key, atom);
    return atom;
}

std::string Connection::atomName(xcb_atom_t atom) const
{
    const Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply)
        return {};
    return std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

void Connection::discardEvents() const
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
        std::free(event);
}

std::vector<std::uint32_t> Property::values32() const
{
    std::vector<std::uint32_t> values;
    if (format != 32)
        return values;
    values.resize(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

std::optional<Property> property(Connection& connection, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type, std::uint32_t maxBytes)
{
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    // The length is counted in 32-bit units.
    const auto cookie = xcb_get_property(connection.get(), 0, window, name, type, 0, (maxBytes + 3) / 4);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection.get(), cookie, nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    Property result;
    result.type = reply->type;
    result.format = reply->format;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    result.bytes.assign(data, data + length);
    return result;
}

std::optional<std::vector<std::uint32_t>> values32(Connection& connection, xcb_window_t window,
                                                  std::string_view name, xcb_atom_t type)
{
    const auto found = property(connection, window, connection.atom(name), type);
    if (!found || found->format != 32)
        return std::nullopt;
    return found->values32();
}

std::optional<std::string> text(Connection& connection, xcb_window_t window, std::string_view name)
{
    const auto found = property(connection, window, connection.atom(name));
    if (!found || found->format != 8)
        return std::nullopt;
    if (found->type == connection.atom("UTF8_STRING"))
        return std::string(found->bytes.begin(), found->bytes.end());
    if (found->type != XCB_ATOM_STRING)
        return std::nullopt;
    return latin1ToUtf8(found->bytes);
}

std::string latin1ToUtf8(std::span<const std::uint8_t> latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const std::uint8_t byte : latin1) {
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

void sync(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_window_t selectionOwner(Connection& connection, std::string_view selection)
{
    const xcb_atom_t atom = connection.atom(selection);
    if (atom == XCB_ATOM_NONE)
        return XCB_NONE;
    const Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection.get(), xcb_get_selection_owner(connection.get(), atom), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

bool compositing(Connection& connection)
{
    return selectionOwner(connection, "_NET_WM_CM_S" + std::to_string(connection.screenNumber())) != XCB_NONE;
}

std::optional<std::int64_t> clientProcessId(Connection& connection, xcb_window_t window)
{
    const xcb_res_client_id_spec_t asked{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_res_query_client_ids_reply_t> reply(xcb_res_query_client_ids_reply(
        connection.get(), xcb_res_query_client_ids(connection.get(), 1, &asked), &error));
    std::free(error);
    if (!reply)
        return std::nullopt;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem; xcb_res_client_id_value_next(&ids))
        if ((ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            && xcb_res_client_id_value_value_length(ids.data) >= 1)
            return *xcb_res_client_id_value_value(ids.data);
    return std::nullopt;
}

xcb_window_t topLevelOf(Connection& connection, xcb_window_t window)
{
    for (int depth = 0; depth < 64; ++depth) {
        xcb_generic_error_t* error = nullptr;
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), window), &error));
        std::free(error);
        if (!tree)
            return XCB_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_NONE)
            return window;
        window = tree->parent;
    }
    return XCB_NONE;
}

xcb_window_t createHelperWindow(Connection& connection)
{
    const xcb_window_t window = xcb_generate_id(connection.get());
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, connection.root(), -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    return window;
}

xcb_timestamp_t serverTime(Connection& connection, xcb_window_t helperWindow,
                           std::vector<Reply<xcb_generic_event_t>>& others)
{
    const xcb_atom_t property = connection.atom("_QUILLMERE_TIMESTAMP");
    xcb_change_property(connection.get(), XCB_PROP_MODE_APPEND, helperWindow, property, XCB_ATOM_STRING, 8, 0,
        nullptr);
    connection.flush();
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection.get())) {
        Reply<xcb_generic_event_t> event(raw);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notify->window == helperWindow && notify->atom == property)
                return notify->time;
        }
        others.push_back(std::move(event));
    }
    return 0;
}

} // namespace quillmere::desktop::xcb
