#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rich text as plain values: paragraphs of runs, each run one stretch of
// text in one style. Text is UTF-8; a line break inside a paragraph is
// U+2028 (LINE SEPARATOR).
namespace quillmere::styled {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Style {
    std::optional<std::string> fontFamily; // none: the reader's default
    std::optional<double> pointSize;       // none: the reader's default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<Colour> colour; // none: the reader's default (black)
    std::optional<std::string> link;
    friend bool operator==(const Style&, const Style&) = default;
};

struct Run {
    std::string text;
    Style style;
    friend bool operator==(const Run&, const Run&) = default;
};

enum class Alignment { natural, left, centre, right, justified };

struct Paragraph {
    std::vector<Run> runs;
    Alignment alignment = Alignment::natural;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

struct Document {
    std::vector<Paragraph> paragraphs;
    friend bool operator==(const Document&, const Document&) = default;
};

} // namespace quillmere::styled
