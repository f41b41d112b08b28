#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere::SnippetText {

struct Rendered {
    std::string text;
    int cursorFromEnd = 0; // characters before the end where the insertion point goes

    friend bool operator==(const Rendered&, const Rendered&) = default;
};

// Expands "{date}", "{time}", "{datetime}", "{date:<pattern>}", "{clipboard}"
// and "{cursor}". `now` is seconds since 1970; `locale` an ICU locale name
// ("de_DE"), `timeZone` a zone name ("Europe/Berlin").
Rendered render(std::string_view text, double now, const std::optional<std::string>& clipboard,
                std::string_view locale, std::string_view timeZone);

} // namespace quillmere::SnippetText
