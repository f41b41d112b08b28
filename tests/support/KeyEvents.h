#pragma once

#include "platform/desktop/KeyEvent.h"

#include <string>

namespace quillmere::testing {

// A key-down as a monitor sees it: the characters typed, with and without
// the modifiers, are the same.
inline desktop::KeyEvent keyDown(int keyCode, desktop::ModifierFlags modifiers = 0, std::string characters = "")
{
    desktop::KeyEvent event;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    return event;
}

} // namespace quillmere::testing
