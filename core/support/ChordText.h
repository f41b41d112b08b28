#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The keys of one chord. Key codes are the virtual key codes stored chords
// use; the modifiers are named for the keys a Linux keyboard has (Ctrl plays
// Command, Super plays Control).
struct ChordKeys {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool super = false;
    // -1 when only the character is known.
    int keyCode = -1;
    // What the key types, for keys without a name of their own.
    std::string key;
};

// The interface language's word for an English key or modifier name.
using KeyWord = std::function<std::string(std::string_view english)>;

namespace chord_text {

// The English names stand.
std::string english(std::string_view name);

// The name a Linux desktop gives a key that types nothing readable ("Return",
// "Backspace", "Left", "F5"), by key code.
std::optional<std::string_view> keyName(int keyCode);

// The key alone: its name, "Space" for the space bar, else its character
// upper-cased.
std::string keyText(const ChordKeys& chord, const KeyWord& word);

// A chord as Linux desktops write it: "Ctrl+Alt+Shift+Super+K", the
// modifiers in that order, then the key, joined with "+".
std::string text(const ChordKeys& chord, const KeyWord& word);

} // namespace chord_text

} // namespace quillmere
