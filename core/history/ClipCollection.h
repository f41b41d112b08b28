#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmere {

// A named, user-made group of clips.
struct ClipCollection {
    std::int64_t id = 0;
    std::string name;   // trimmed when created or renamed
    std::string symbol; // one of `symbols`
    int count = 0;      // members when the list was read

    // The symbols a user may choose, in picker order; the first is also the
    // fallback for a missing stored symbol.
    static constexpr std::array<std::string_view, 12> symbols{
        "folder", "star",     "heart",        "bookmark",   "tag",  "paperplane",
        "briefcase", "paintpalette", "text.quote", "link", "envelope", "lightbulb"};

    friend bool operator==(const ClipCollection&, const ClipCollection&) = default;
};

} // namespace quillmere

template <>
struct std::hash<quillmere::ClipCollection> {
    std::size_t operator()(const quillmere::ClipCollection& collection) const noexcept;
};
