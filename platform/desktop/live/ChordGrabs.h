#pragma once

#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/live/KeyGrabs.h"
#include "platform/desktop/live/KeyMap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere::desktop::live {

// The chords this client grabs on the root window: hot keys, reported once
// per press, and held chords, which freeze the keyboard at each press until
// a tap's handler has run. Chords are kept as the platform's key codes and
// flags, so they can be grabbed again when the keyboard's mapping changes.
class ChordGrabs {
public:
    explicit ChordGrabs(xcb::Connection& connection) : connection_(connection) {}

    // False when the keyboard lacks the key or a modifier, the chord is ours
    // already, or another client holds it.
    bool addHotKey(const KeyMap& map, std::uint32_t signature, std::uint32_t id, int keyCode, ModifierFlags modifiers);
    void removeHotKey(std::uint32_t signature, std::uint32_t id);
    // Held chords count their holders; the grab goes with the last.
    bool hold(const KeyMap& map, int keyCode, ModifierFlags modifiers);
    void stopHolding(int keyCode, ModifierFlags modifiers);

    // For key events, with the lock modifiers taken out of the state.
    bool isHeld(std::uint8_t keycode, std::uint16_t chordState) const;
    struct HotKeyId {
        std::uint32_t signature;
        std::uint32_t id;
    };
    // The hot key a press fires; nothing for a key held down repeating.
    std::optional<HotKeyId> keyPressed(std::uint8_t keycode, std::uint16_t chordState);
    void keyReleased(std::uint8_t keycode);

    // The same chords on the keys and modifier bits the keyboard has now.
    void regrab(const KeyMap& map);

private:
    struct Chord {
        int keyCode;
        ModifierFlags modifiers;
        KeyGrab grab;
    };
    struct HotKey {
        Chord chord;
        HotKeyId id;
        bool down = false;
    };
    struct Held {
        Chord chord;
        int holders = 1;
    };
    static std::optional<Chord> chordFor(const KeyMap& map, int keyCode, ModifierFlags modifiers,
                                         std::uint8_t keyboardMode);

    xcb::Connection& connection_;
    std::vector<HotKey> hotKeys_;
    std::vector<Held> held_;
};

} // namespace quillmere::desktop::live
