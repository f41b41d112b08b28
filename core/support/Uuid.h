#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// A 128-bit identifier; its text is the 36-character hyphenated form in
// upper case, and parsing accepts either case.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    static Uuid random(); // version 4
    static std::optional<Uuid> parse(std::string_view text);

    std::string string() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

} // namespace quillmere
