#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::desktop {

// A keyboard layout: which character each virtual key types, without and
// with Shift. Stands in for the system's input-source layout data.
class KeyboardLayout {
public:
    struct Keys {
        std::string plain;
        std::string shifted;
    };

    explicit KeyboardLayout(std::map<int, Keys> keys);

    // The US ANSI layout, the simulated session's current one.
    static const KeyboardLayout& usANSI();
    // The current input source's layout; null when it has no layout data.
    // On X11 it is the server's keymap in its current group, by key
    // position; a layout handed out stays valid after the keyboard changes.
    static const KeyboardLayout* current();

    // What the key types, with Command held (so letters stay lower case);
    // empty when the key types nothing.
    std::string translate(int keyCode) const;
    std::string translate(int keyCode, bool shift) const;

    // The first key code (0 to 127) whose translation, lower-cased, equals
    // the character.
    std::optional<int> keyCodeTyping(std::string_view character) const;

private:
    std::map<int, Keys> keys_;
};

} // namespace quillmere::desktop
