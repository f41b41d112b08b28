#pragma once

#include "core/support/ChordText.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/foundation/PropertyValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

class Localization;
class UserDefaults;

namespace desktop {
class KeyboardLayout;
}

// One key chord: the key's virtual key code, the modifier flags and the
// lower-case character the key types (" " for the space bar).
struct Shortcut {
    int keyCode = 0;
    desktop::ModifierFlags modifiers = 0;
    std::string key;

    // The chord as this desktop writes it, in the interface language:
    // "Ctrl+Alt+Shift+4" (Command shows as Ctrl, Option as Alt, Control as
    // Super), named keys by their names ("Ctrl+Backspace", "Space"). Every
    // view shows chords through this.
    std::string display() const;
    std::string display(Localization& localization) const;
    std::string display(const KeyWord& word) const;

    ChordKeys keys() const;

    std::uint32_t carbonModifiers() const { return desktop::carbonModifiers(modifiers); }

    // The stored dictionary: "keyCode", "modifiers", "key".
    PropertyValue::Dictionary storedForm() const;

    // Reading a stored value: none means "not set" (use the default); an
    // empty inner value means "turned off".
    using Stored = std::optional<std::optional<Shortcut>>;
    static Stored fromStored(const std::optional<PropertyValue>& value);

    // The chord under a defaults key; a chord writes its dictionary, none
    // writes the empty dictionary (turned off).
    static Stored saved(const UserDefaults& defaults, std::string_view defaultsKey);
    static void save(UserDefaults& defaults, const std::optional<Shortcut>& shortcut, std::string_view defaultsKey);

    // (The field keyCode takes the plain name.) The key code that types the character in the layout; none without a
    // layout or when no key types it.
    static std::optional<int> keyCodeTyping(std::string_view typing, const desktop::KeyboardLayout* in);

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

} // namespace quillmere
