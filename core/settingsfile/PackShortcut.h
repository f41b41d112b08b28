#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// A hot-key chord as a settings file carries it. Modifier bits and key codes
// are the desktop's event values, so files move between machines unchanged.
struct PackShortcut {
    static constexpr std::uint64_t command = 0x100000;
    static constexpr std::uint64_t option = 0x80000;
    static constexpr std::uint64_t control = 0x40000;
    static constexpr std::uint64_t shift = 0x20000;

    std::int64_t keyCode = 0;
    std::uint64_t modifiers = 0;
    std::string key; // the label shown to the user

    // The cleaned chord, or nothing when it cannot be a hot key.
    std::optional<PackShortcut> sanitized() const;
    // Same key code and modifiers; the label is not compared.
    bool sameKeys(const PackShortcut& other) const { return keyCode == other.keyCode && modifiers == other.modifiers; }

    // The chords the system keeps for itself.
    static const std::vector<PackShortcut>& system();

    friend bool operator==(const PackShortcut&, const PackShortcut&) = default;
};

// One hot-key action of a settings file and its chord, if it has one.
struct ShortcutEntry {
    std::string action;
    std::optional<PackShortcut> shortcut;

    friend bool operator==(const ShortcutEntry&, const ShortcutEntry&) = default;
};

} // namespace quillmere
