#include "app/capture/SelectionKeys.h"

#include "platform/desktop/VirtualKeys.h"

#include <array>

namespace quillmere {

namespace {

using Action = SelectionKeyAction;
namespace keycode = desktop::keycode;

Action toggle(SelectionMode current, SelectionMode target)
{
    return {Action::Kind::switchMode, current == target ? SelectionMode::area : target, true, 0};
}

} // namespace

SelectionKeyAction selectionKeyAction(const desktop::KeyEvent& key, const SelectionKeyState& state)
{
    const bool plain = (key.modifiers & desktop::modifier::chordMask) == 0;
    const SelectionMode mode = state.mode;
    const bool picking = mode == SelectionMode::area || mode == SelectionMode::window;
    switch (key.keyCode) {
    case keycode::escape:
        return {Action::Kind::cancel};
    case keycode::r:
    case keycode::p:
        // A held key would flicker between two modes.
        if (!plain || key.isAutoRepeat || mode == SelectionMode::window)
            return {};
        return toggle(mode, key.keyCode == keycode::r ? SelectionMode::ruler : SelectionMode::colour);
    case keycode::space:
        if (!state.allowsWindows || !picking)
            return {};
        return {Action::Kind::switchMode, mode == SelectionMode::area ? SelectionMode::window : SelectionMode::area};
    case keycode::returnKey:
    case keycode::keypadEnter:
        if (mode != SelectionMode::area || !state.hasLastArea)
            return {};
        return {Action::Kind::takeLastArea};
    case keycode::c:
        if (!picking || !state.magnifier)
            return {};
        return {Action::Kind::copyPixel};
    default:
        break;
    }
    static constexpr std::array<int, 5> digits{
        keycode::digit1, keycode::digit2, keycode::digit3, keycode::digit4, keycode::digit5};
    for (int index = 0; index < int(digits.size()); ++index)
        if (key.keyCode == digits[index] && plain && mode == SelectionMode::colour)
            return {Action::Kind::copyFormat, mode, false, index};
    return {};
}

} // namespace quillmere
