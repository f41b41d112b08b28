#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::SnippetText {

struct Rendered {
    std::string text;
    int cursorFromEnd = 0; // characters before the end where the insertion point goes

    friend bool operator==(const Rendered&, const Rendered&) = default;
};

// Longest expansion, in bytes: what would go past it is left out, cut at a
// whole UTF-8 sequence.
inline constexpr std::size_t maxRenderedBytes = 1024 * 1024;

// Expands "{date}", "{time}", "{datetime}", "{date:<pattern>}", "{clipboard}"
// and "{cursor}". `now` is seconds since 1970; `locale` an ICU locale name
// ("de_DE"), `timeZone` a zone name ("Europe/Berlin").
Rendered render(std::string_view text, double now, const std::optional<std::string>& clipboard,
                std::string_view locale, std::string_view timeZone);

} // namespace quillmere::SnippetText
