#pragma once

#include "platform/desktop/live/Xcb.h"

#include <cstdint>
#include <optional>

namespace quillmere::desktop::live::xinput {

// The XInput extension's major opcode when the server speaks XI 2.2 or
// later (raw events reach root selectors whatever grabs are active).
std::optional<std::uint8_t> rawEventsOpcode(xcb::Connection& connection);

// The slave keyboard every XTest client's keys come from.
std::optional<std::uint16_t> xtestKeyboard(xcb::Connection& connection);

struct RawSelection {
    bool keys = false;
    bool buttons = false;
    bool motion = false;
    friend bool operator==(const RawSelection&, const RawSelection&) = default;
};
// Selects the raw events of the master devices on the root window.
void select(xcb::Connection& connection, const RawSelection& selection);

} // namespace quillmere::desktop::live::xinput
