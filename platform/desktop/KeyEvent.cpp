#include "platform/desktop/KeyEvent.h"

#include "platform/desktop/KeyboardLayout.h"

namespace quillmere::desktop {

KeyEvent makeKeyEvent(int keyCode, ModifierFlags modifiers, KeyEvent::Type type)
{
    KeyEvent event;
    event.type = type;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    if (const KeyboardLayout* layout = KeyboardLayout::current()) {
        const bool shift = (modifiers & modifier::shift) != 0;
        event.charactersIgnoringModifiers = layout->translate(keyCode, shift);
        event.characters = event.charactersIgnoringModifiers;
    }
    return event;
}

} // namespace quillmere::desktop
