#include "platform/desktop/live/XkbKeyNames.h"

#include "platform/desktop/VirtualKeys.h"

#include <array>

namespace quillmere::desktop::xkbnames {

namespace {

using namespace keycode;

// Keys a Mac keyboard has and a PC keyboard lacks (fn, the keypad's Clear
// on its own) stay unnamed; Clear takes NumLock's place as on the Mac.
constexpr int rightCommand = 54, isoSection = 10, jisYen = 93, jisUnderscore = 94;

constexpr std::array entries = {
    Entry{a, "AC01"}, Entry{s, "AC02"}, Entry{d, "AC03"}, Entry{f, "AC04"}, Entry{h, "AC06"},
    Entry{g, "AC05"}, Entry{z, "AB01"}, Entry{x, "AB02"}, Entry{c, "AB03"}, Entry{v, "AB04"},
    Entry{isoSection, "LSGT"}, Entry{b, "AB05"}, Entry{q, "AD01"}, Entry{w, "AD02"}, Entry{e, "AD03"},
    Entry{r, "AD04"}, Entry{y, "AD06"}, Entry{t, "AD05"}, Entry{digit1, "AE01"}, Entry{digit2, "AE02"},
    Entry{digit3, "AE03"}, Entry{digit4, "AE04"}, Entry{digit6, "AE06"}, Entry{digit5, "AE05"},
    Entry{equal, "AE12"}, Entry{digit9, "AE09"}, Entry{digit7, "AE07"}, Entry{minus, "AE11"},
    Entry{digit8, "AE08"}, Entry{digit0, "AE10"}, Entry{rightBracket, "AD12"}, Entry{o, "AD09"},
    Entry{u, "AD07"}, Entry{leftBracket, "AD11"}, Entry{i, "AD08"}, Entry{p, "AD10"},
    Entry{returnKey, "RTRN"}, Entry{l, "AC09"}, Entry{j, "AC07"}, Entry{quote, "AC11"}, Entry{k, "AC08"},
    Entry{semicolon, "AC10"}, Entry{backslash, "BKSL"}, Entry{comma, "AB08"}, Entry{slash, "AB10"},
    Entry{n, "AB06"}, Entry{m, "AB07"}, Entry{period, "AB09"}, Entry{tab, "TAB"}, Entry{space, "SPCE"},
    Entry{grave, "TLDE"}, Entry{deleteKey, "BKSP"}, Entry{escape, "ESC"},
    Entry{rightCommand, "RCTL"}, Entry{command, "LCTL"}, Entry{shift, "LFSH"}, Entry{capsLock, "CAPS"},
    Entry{option, "LALT"}, Entry{control, "LWIN"}, Entry{rightShift, "RTSH"}, Entry{rightOption, "RALT"},
    Entry{rightControl, "RWIN"},
    Entry{keypadDecimal, "KPDL"}, Entry{keypadMultiply, "KPMU"}, Entry{keypadPlus, "KPAD"},
    Entry{keypadClear, "NMLK"}, Entry{keypadDivide, "KPDV"}, Entry{keypadEnter, "KPEN"},
    Entry{keypadMinus, "KPSU"}, Entry{keypadEquals, "KPEQ"}, Entry{keypad0, "KP0"}, Entry{keypad1, "KP1"},
    Entry{keypad2, "KP2"}, Entry{keypad3, "KP3"}, Entry{keypad4, "KP4"}, Entry{keypad5, "KP5"},
    Entry{keypad6, "KP6"}, Entry{keypad7, "KP7"}, Entry{keypad8, "KP8"}, Entry{keypad9, "KP9"},
    Entry{jisYen, "AE13"}, Entry{jisUnderscore, "AB11"},
    Entry{f5, "FK05"}, Entry{f6, "FK06"}, Entry{f7, "FK07"}, Entry{f3, "FK03"}, Entry{f8, "FK08"},
    Entry{f9, "FK09"}, Entry{f11, "FK11"}, Entry{f13, "FK13"}, Entry{f16, "FK16"}, Entry{f14, "FK14"},
    Entry{f10, "FK10"}, Entry{f12, "FK12"}, Entry{f15, "FK15"}, Entry{help, "INS"}, Entry{home, "HOME"},
    Entry{pageUp, "PGUP"}, Entry{forwardDelete, "DELE"}, Entry{f4, "FK04"}, Entry{end, "END"},
    Entry{f2, "FK02"}, Entry{pageDown, "PGDN"}, Entry{f1, "FK01"}, Entry{leftArrow, "LEFT"},
    Entry{rightArrow, "RGHT"}, Entry{downArrow, "DOWN"}, Entry{upArrow, "UP"},
};

} // namespace

std::optional<std::string_view> nameForKeyCode(int keyCode)
{
    for (const Entry& entry : entries)
        if (entry.keyCode == keyCode)
            return entry.name;
    return std::nullopt;
}

std::optional<int> keyCodeForName(std::string_view name)
{
    for (const Entry& entry : entries)
        if (entry.name == name)
            return entry.keyCode;
    return std::nullopt;
}

std::span<const Entry> all()
{
    return entries;
}

} // namespace quillmere::desktop::xkbnames
