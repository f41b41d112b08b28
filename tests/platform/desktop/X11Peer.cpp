#include "tests/platform/desktop/X11Peer.h"

#include "tests/support/XcbClient.h"

#include <xkbcommon/xkbcommon.h>

#include <QDeadlineTimer>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace quillmere::testing {

X11Peer::X11Peer(const std::string& title)
{
    const xcb_screen_t* screen = nullptr;
    connection_ = xcbclient::connect(screen);
    if (!connection_)
        return;
    root_ = screen->root;
    window_ = xcb_generate_id(connection_);
    const std::uint32_t values[] = {screen->white_pixel,
        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE
            | XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 40, 40, 320, 120, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
        static_cast<std::uint32_t>(title.size()), title.data());
    const char wmClass[] = "quillmere-peer\0QuillmerePeer";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
        sizeof wmClass, wmClass);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    reader_ = std::thread([this] { readEvents(); });
}

X11Peer::~X11Peer()
{
    if (!connection_)
        return;
    stopping_ = true;
    xcbclient::wake(connection_, window_);
    reader_.join();
    xcb_disconnect(connection_);
}

void X11Peer::readEvents()
{
    while (!stopping_) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection_);
        if (!event)
            return;
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            const std::lock_guard lock(mutex_);
            keys_.push_back({key->detail, key->state, type == XCB_KEY_PRESS, std::chrono::steady_clock::now()});
        } else if (type == XCB_BUTTON_PRESS) {
            const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
            const std::lock_guard lock(mutex_);
            buttons_.push_back({button->detail, button->event_x, button->event_y, button->state});
        }
        std::free(event);
    }
}

namespace {

// The server's whole keyboard mapping: every key's row of key names.
struct KeyboardMapping {
    std::uint8_t first = 0;
    int count = 0;
    int perKey = 0;
    std::vector<xcb_keysym_t> symbols;

    const xcb_keysym_t* row(int key) const { return symbols.data() + key * perKey; }
};

KeyboardMapping readMapping(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    KeyboardMapping mapping;
    mapping.first = setup->min_keycode;
    mapping.count = setup->max_keycode - mapping.first + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(connection,
            xcb_get_keyboard_mapping(connection, mapping.first, static_cast<std::uint8_t>(mapping.count)), nullptr),
        &std::free);
    if (!reply)
        return {};
    mapping.perKey = reply->keysyms_per_keycode;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    mapping.symbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    return mapping;
}

} // namespace

std::uint8_t X11Peer::keycode(const std::string& keysymName) const
{
    const xkb_keysym_t keysym = xkb_keysym_from_name(keysymName.c_str(), XKB_KEYSYM_NO_FLAGS);
    const KeyboardMapping mapping = readMapping(connection_);
    for (int key = 0; key < mapping.count && mapping.perKey; ++key)
        if (std::find(mapping.row(key), mapping.row(key) + mapping.perKey, keysym) != mapping.row(key) + mapping.perKey)
            return static_cast<std::uint8_t>(mapping.first + key);
    return 0;
}

bool X11Peer::mapSpareKey(const std::string& keysymName)
{
    const KeyboardMapping mapping = readMapping(connection_);
    if (!mapping.perKey)
        return false;
    for (int key = mapping.count - 1; key >= 0 && !spareKeycode_; --key)
        if (std::all_of(mapping.row(key), mapping.row(key) + mapping.perKey, [](xcb_keysym_t each) { return each == 0; }))
            spareKeycode_ = static_cast<std::uint8_t>(mapping.first + key);
    if (!spareKeycode_)
        return false;
    std::vector<xcb_keysym_t> row(static_cast<std::size_t>(mapping.perKey), 0);
    row[0] = xkb_keysym_from_name(keysymName.c_str(), XKB_KEYSYM_NO_FLAGS);
    xcb_change_keyboard_mapping(connection_, 1, spareKeycode_, static_cast<std::uint8_t>(mapping.perKey), row.data());
    sync();
    return true;
}

void X11Peer::focus()
{
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::uint16_t X11Peer::modifierState() const
{
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr), &std::free);
    return reply ? reply->mask & 0xFF : 0;
}

std::vector<X11Peer::Key> X11Peer::keys() const
{
    const std::lock_guard lock(mutex_);
    return keys_;
}

void X11Peer::clearKeys()
{
    const std::lock_guard lock(mutex_);
    keys_.clear();
}

bool X11Peer::waitForKeys(const std::function<bool(const std::vector<Key>&)>& condition, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return condition(keys()); }, timeoutMs);
}

std::vector<X11Peer::Key> X11Peer::presses(std::uint8_t keycode) const
{
    std::vector<Key> found;
    for (const Key& key : keys())
        if (key.down && key.keycode == keycode)
            found.push_back(key);
    return found;
}

std::vector<X11Peer::Button> X11Peer::buttons() const
{
    const std::lock_guard lock(mutex_);
    return buttons_;
}

bool X11Peer::grabKey(std::uint8_t keycode, std::uint16_t modifiers)
{
    const auto cookie = xcb_grab_key_checked(connection_, 0, root_, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
        XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
    std::free(error);
    return error == nullptr;
}

void X11Peer::ungrabKey(std::uint8_t keycode, std::uint16_t modifiers)
{
    xcb_ungrab_key(connection_, keycode, root_, modifiers);
    sync();
}

void X11Peer::sync()
{
    // A round trip: the server has handled what was sent before it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

bool X11Peer::grabKeyboard()
{
    std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
        xcb_grab_keyboard_reply(connection_,
            xcb_grab_keyboard(connection_, 0, window_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr),
        &std::free);
    return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void X11Peer::ungrabKeyboard()
{
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    sync();
}

} // namespace quillmere::testing
