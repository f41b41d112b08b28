#pragma once

#include <cstdint>

// The platform's virtual key codes (ANSI keyboard) and modifier-flag bits.
// Stored chords and settings files use these values, so they stay the macOS
// ones whatever keyboard the Linux session has.

namespace quillmere::desktop {

using ModifierFlags = std::uint64_t;

namespace modifier {
inline constexpr ModifierFlags capsLock = 0x10000;
inline constexpr ModifierFlags shift = 0x20000;
inline constexpr ModifierFlags control = 0x40000;
inline constexpr ModifierFlags option = 0x80000;
inline constexpr ModifierFlags command = 0x100000;
inline constexpr ModifierFlags numericPad = 0x200000;
inline constexpr ModifierFlags function = 0x800000;
// The four a chord is made of.
inline constexpr ModifierFlags chordMask = shift | control | option | command;
} // namespace modifier

namespace keycode {
inline constexpr int a = 0, s = 1, d = 2, f = 3, h = 4, g = 5, z = 6, x = 7, c = 8, v = 9;
inline constexpr int b = 11, q = 12, w = 13, e = 14, r = 15, y = 16, t = 17;
inline constexpr int digit1 = 18, digit2 = 19, digit3 = 20, digit4 = 21, digit6 = 22, digit5 = 23;
inline constexpr int equal = 24, digit9 = 25, digit7 = 26, minus = 27, digit8 = 28, digit0 = 29;
inline constexpr int rightBracket = 30, o = 31, u = 32, leftBracket = 33, i = 34, p = 35;
inline constexpr int returnKey = 36, l = 37, j = 38, quote = 39, k = 40, semicolon = 41, backslash = 42;
inline constexpr int comma = 43, slash = 44, n = 45, m = 46, period = 47;
inline constexpr int tab = 48, space = 49, grave = 50, deleteKey = 51, escape = 53;
inline constexpr int command = 55, shift = 56, capsLock = 57, option = 58, control = 59;
inline constexpr int rightShift = 60, rightOption = 61, rightControl = 62, function = 63;
inline constexpr int keypadDecimal = 65, keypadMultiply = 67, keypadPlus = 69, keypadClear = 71;
inline constexpr int keypadDivide = 75, keypadEnter = 76, keypadMinus = 78, keypadEquals = 81;
inline constexpr int keypad0 = 82, keypad1 = 83, keypad2 = 84, keypad3 = 85, keypad4 = 86;
inline constexpr int keypad5 = 87, keypad6 = 88, keypad7 = 89, keypad8 = 91, keypad9 = 92;
inline constexpr int f5 = 96, f6 = 97, f7 = 98, f3 = 99, f8 = 100, f9 = 101, f11 = 103;
inline constexpr int f13 = 105, f16 = 106, f14 = 107, f10 = 109, f12 = 111, f15 = 113;
inline constexpr int help = 114, home = 115, pageUp = 116, forwardDelete = 117, f4 = 118;
inline constexpr int end = 119, f2 = 120, pageDown = 121, f1 = 122;
inline constexpr int leftArrow = 123, rightArrow = 124, downArrow = 125, upArrow = 126;
} // namespace keycode

} // namespace quillmere::desktop

namespace quillmere::desktop {

// Carbon's modifier mask, which hot-key registration takes.
namespace carbon {
inline constexpr std::uint32_t cmdKey = 0x100;
inline constexpr std::uint32_t shiftKey = 0x200;
inline constexpr std::uint32_t optionKey = 0x800;
inline constexpr std::uint32_t controlKey = 0x1000;
} // namespace carbon

// The Carbon bits of the four chord modifiers; other flags are ignored.
constexpr std::uint32_t carbonModifiers(ModifierFlags flags)
{
    std::uint32_t mask = 0;
    if (flags & modifier::command)
        mask |= carbon::cmdKey;
    if (flags & modifier::shift)
        mask |= carbon::shiftKey;
    if (flags & modifier::option)
        mask |= carbon::optionKey;
    if (flags & modifier::control)
        mask |= carbon::controlKey;
    return mask;
}

constexpr ModifierFlags flagsFromCarbon(std::uint32_t mask)
{
    ModifierFlags flags = 0;
    if (mask & carbon::cmdKey)
        flags |= modifier::command;
    if (mask & carbon::shiftKey)
        flags |= modifier::shift;
    if (mask & carbon::optionKey)
        flags |= modifier::option;
    if (mask & carbon::controlKey)
        flags |= modifier::control;
    return flags;
}

} // namespace quillmere::desktop
