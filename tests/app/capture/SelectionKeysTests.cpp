#include "app/capture/SelectionKeys.h"
#include "platform/desktop/VirtualKeys.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace desktop;
using Kind = SelectionKeyAction::Kind;
using Mode = SelectionMode;

struct KeyCase {
    const char* name;
    Mode mode;
    int keyCode;
    ModifierFlags modifiers;
    bool repeat;
    SelectionKeyState extra;
    SelectionKeyAction expected;
};

SelectionKeyState in(Mode mode, bool allowsWindows = true, bool hasLastArea = false, bool magnifier = true)
{
    return {mode, allowsWindows, hasLastArea, magnifier};
}

SelectionKeyAction to(Mode mode, bool clears = true)
{
    return {Kind::switchMode, mode, clears, 0};
}

TEST(SelectionKeys, EachKeyActsOnlyInItsModesAndWithItsModifiers)
{
    using namespace keycode;
    using modifier::command;
    using modifier::shift;
    const SelectionKeyAction nothing{};
    const KeyCase cases[] = {
        {"R enters the ruler", Mode::area, r, 0, false, in(Mode::area), to(Mode::ruler)},
        {"R again leaves it", Mode::ruler, r, 0, false, in(Mode::ruler), to(Mode::area)},
        {"R from colours", Mode::colour, r, 0, false, in(Mode::colour), to(Mode::ruler)},
        {"held R does not flicker", Mode::ruler, r, 0, true, in(Mode::ruler), nothing},
        {"Shift-R does nothing", Mode::area, r, shift, false, in(Mode::area), nothing},
        {"caps lock does not count", Mode::area, r, modifier::capsLock, false, in(Mode::area), to(Mode::ruler)},
        {"R in window mode", Mode::window, r, 0, false, in(Mode::window), nothing},
        {"P from the ruler", Mode::ruler, p, 0, false, in(Mode::ruler), to(Mode::colour)},
        {"P again leaves colours", Mode::colour, p, 0, false, in(Mode::colour), to(Mode::area)},
        {"Space to windows", Mode::area, space, 0, false, in(Mode::area), to(Mode::window, false)},
        {"Space back to area", Mode::window, space, command, false, in(Mode::window), to(Mode::area, false)},
        {"Space without windows", Mode::area, space, 0, false, in(Mode::area, false), nothing},
        {"Space in the ruler", Mode::ruler, space, 0, false, in(Mode::ruler), nothing},
        {"2 copies rgb", Mode::colour, digit2, 0, false, in(Mode::colour), {Kind::copyFormat, Mode::colour, false, 1}},
        {"5 copies oklch", Mode::colour, digit5, 0, false, in(Mode::colour), {Kind::copyFormat, Mode::colour, false, 4}},
        {"digits only in colours", Mode::area, digit1, 0, false, in(Mode::area), nothing},
        {"C copies a pixel", Mode::window, c, shift, false, in(Mode::window), {Kind::copyPixel}},
        {"C without the magnifier", Mode::area, c, 0, false, in(Mode::area, true, false, false), nothing},
        {"C in the ruler", Mode::ruler, c, 0, false, in(Mode::ruler), nothing},
        {"Return takes the last area", Mode::area, returnKey, command, false, in(Mode::area, true, true), {Kind::takeLastArea}},
        {"keypad Enter too", Mode::area, keypadEnter, 0, false, in(Mode::area, true, true), {Kind::takeLastArea}},
        {"Return with none", Mode::area, returnKey, 0, false, in(Mode::area), nothing},
        {"Return in window mode", Mode::window, returnKey, 0, false, in(Mode::window, true, true), nothing},
        {"Escape in colours", Mode::colour, escape, command | shift, false, in(Mode::colour), {Kind::cancel}},
        {"Escape in the ruler", Mode::ruler, escape, 0, true, in(Mode::ruler), {Kind::cancel}},
        {"another key", Mode::area, a, 0, false, in(Mode::area), nothing},
    };
    for (const KeyCase& c : cases) {
        KeyEvent key = makeKeyEvent(c.keyCode, c.modifiers);
        key.isAutoRepeat = c.repeat;
        SelectionKeyState state = c.extra;
        state.mode = c.mode;
        EXPECT_EQ(selectionKeyAction(key, state), c.expected) << c.name;
    }
}

} // namespace
} // namespace quillmere
