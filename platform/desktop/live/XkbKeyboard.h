#pragma once

#include "platform/desktop/live/KeyMap.h"
#include "platform/desktop/live/Xcb.h"

#include <cstdint>
#include <memory>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace quillmere::desktop::live {

// The core keyboard as XKB describes it on one connection: the keymap, the
// live modifier and group state, and the KeyMap snapshot made from them,
// kept current from the XKB events it selects.
class XkbKeyboard {
public:
    // Nothing when the server has no usable XKB.
    static std::unique_ptr<XkbKeyboard> open(xcb::Connection& connection);
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    enum class Change { none, state, layout, mapping };
    // Takes the event when it is an XKB one: a new state, a new group (the
    // snapshot's characters changed) or a new mapping (keycodes or
    // modifiers may have moved). A core MappingNotify counts as well.
    Change handle(const xcb_generic_event_t& event);

    const std::shared_ptr<const KeyMap>& keyMap() const { return keyMap_; }
    // The effective real modifiers now.
    std::uint16_t modifierState() const { return modifiers_; }
    // What the key types in the current state.
    std::string characters(std::uint8_t keycode) const;

private:
    XkbKeyboard(xcb::Connection& connection, std::uint8_t baseEvent, std::int32_t device);
    bool reload();
    void rebuildSnapshot();

    xcb::Connection& connection_;
    std::uint8_t baseEvent_;
    std::int32_t device_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    KeyMap::ModifierKeycodes modifierKeycodes_;
    std::uint32_t group_ = 0;
    std::uint16_t modifiers_ = 0;
    std::shared_ptr<const KeyMap> keyMap_;
};

} // namespace quillmere::desktop::live
