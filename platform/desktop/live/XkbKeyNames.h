#pragma once

#include <optional>
#include <span>
#include <string_view>

// Keys by position: the platform's virtual key codes and the XKB names of the
// same places on a PC keyboard ("AB03" is the key right of X, keycode::c).
// Ctrl sits where Command does, Super where Control does.
namespace quillmere::desktop::xkbnames {

std::optional<std::string_view> nameForKeyCode(int keyCode);
std::optional<int> keyCodeForName(std::string_view name);

// Every (key code, name) pair, for walking a keymap.
struct Entry {
    int keyCode;
    std::string_view name;
};
std::span<const Entry> all();

} // namespace quillmere::desktop::xkbnames
