#pragma once

#include "platform/desktop/VirtualKeys.h"

#include <cstdint>
#include <string>

namespace quillmere::desktop {

// The mark ("MRLD", first character in the most significant byte) that the
// app writes into the source user-data field of the key events it posts, so
// its own keyboard tap lets them pass untouched.
inline constexpr std::int64_t ownEventMark = 0x4D524C44;

// One keyboard event as the platform describes it.
struct KeyEvent {
    enum class Type { keyDown, keyUp };

    Type type = Type::keyDown;
    int keyCode = 0;
    ModifierFlags modifiers = 0;
    std::string characters;
    // What the key types with no modifier but Shift.
    std::string charactersIgnoringModifiers;
    std::int64_t userData = 0;
    // A repeat the system sends while the key is held down.
    bool isAutoRepeat = false;

    bool isDown() const { return type == Type::keyDown; }
    bool carriesOwnMark() const { return userData == ownEventMark; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A key event for a key of the current layout, its characters filled in.
KeyEvent makeKeyEvent(int keyCode, ModifierFlags modifiers, KeyEvent::Type type = KeyEvent::Type::keyDown);

} // namespace quillmere::desktop
