#include "platform/desktop/live/XkbKeyboard.h"

// xkb.h names a field "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace quillmere::desktop::live {

namespace {

constexpr std::uint16_t selectedEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY
    | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
    | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
    | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr std::uint16_t stateParts = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH
    | XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE | XCB_XKB_STATE_PART_GROUP_LATCH
    | XCB_XKB_STATE_PART_GROUP_LOCK;

KeyMap::ModifierKeycodes readModifierMap(xcb::Connection& connection)
{
    KeyMap::ModifierKeycodes result;
    const xcb::Reply<xcb_get_modifier_mapping_reply_t> reply(xcb_get_modifier_mapping_reply(
        connection.get(), xcb_get_modifier_mapping(connection.get()), nullptr));
    if (!reply)
        return result;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int bit = 0; bit < xmod::count; ++bit)
        for (int i = 0; i < perModifier; ++i)
            if (const xcb_keycode_t keycode = keycodes[bit * perModifier + i])
                result[bit].push_back(keycode);
    return result;
}

} // namespace

std::unique_ptr<XkbKeyboard> XkbKeyboard::open(xcb::Connection& connection)
{
    std::uint8_t baseEvent = 0;
    if (!xkb_x11_setup_xkb_extension(connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION,
            XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &baseEvent,
            nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection.get());
    if (device < 0)
        return nullptr;
    std::unique_ptr<XkbKeyboard> keyboard(new XkbKeyboard(connection, baseEvent, device));
    if (!keyboard->context_ || !keyboard->reload())
        return nullptr;

    // Held keys repeat as presses alone, with one release at the end.
    const auto flags = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb::Reply<xcb_xkb_per_client_flags_reply_t>(xcb_xkb_per_client_flags_reply(connection.get(),
        xcb_xkb_per_client_flags(connection.get(), XCB_XKB_ID_USE_CORE_KBD, flags, flags, 0, 0, 0), nullptr));

    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = stateParts;
    details.stateDetails = stateParts;
    xcb_xkb_select_events_aux(connection.get(), static_cast<xcb_xkb_device_spec_t>(device), selectedEvents, 0, 0,
        mapParts, mapParts, &details);
    return keyboard;
}

XkbKeyboard::XkbKeyboard(xcb::Connection& connection, std::uint8_t baseEvent, std::int32_t device)
    : connection_(connection)
    , baseEvent_(baseEvent)
    , device_(device)
    , context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
}

XkbKeyboard::~XkbKeyboard()
{
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

bool XkbKeyboard::reload()
{
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_.get(), device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return false;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection_.get(), device_);
    if (!state) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = state;
    group_ = xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE);
    modifiers_ = static_cast<std::uint16_t>(xkb_state_serialize_mods(state_, XKB_STATE_MODS_EFFECTIVE) & 0xFF);
    modifierKeycodes_ = readModifierMap(connection_);
    rebuildSnapshot();
    return keyMap_ != nullptr;
}

void XkbKeyboard::rebuildSnapshot()
{
    if (auto built = KeyMap::build(keymap_, modifierKeycodes_, group_))
        keyMap_ = std::move(built);
}

XkbKeyboard::Change XkbKeyboard::handle(const xcb_generic_event_t& event)
{
    const std::uint8_t type = event.response_type & 0x7F;
    if (type == XCB_MAPPING_NOTIFY)
        return reload() ? Change::mapping : Change::none;
    if (type != baseEvent_)
        return Change::none;
    const auto xkbType = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event).xkbType;
    if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY)
        return reload() ? Change::mapping : Change::none;
    if (xkbType != XCB_XKB_STATE_NOTIFY)
        return Change::none;
    const auto& state = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
    xkb_state_update_mask(state_, state.baseMods, state.latchedMods, state.lockedMods,
        static_cast<xkb_layout_index_t>(state.baseGroup), static_cast<xkb_layout_index_t>(state.latchedGroup),
        state.lockedGroup);
    modifiers_ = state.mods;
    if (state.group == group_)
        return Change::state;
    group_ = state.group;
    rebuildSnapshot();
    return Change::layout;
}

std::string XkbKeyboard::characters(std::uint8_t keycode) const
{
    char buffer[64];
    const int length = xkb_state_key_get_utf8(state_, keycode, buffer, sizeof buffer);
    if (length <= 0 || length >= static_cast<int>(sizeof buffer))
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace quillmere::desktop::live
