#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Arithmetic for rewriting the words of a text line inside a picture: its
// background and ink colours, the part of the text that changed, and a
// font size that fits the line.
namespace quillmere::TextPatch {

struct RGB {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const RGB&, const RGB&) = default;
};

struct Colors {
    RGB background;
    RGB ink;
    friend bool operator==(const Colors&, const Colors&) = default;
};

// Pixels are RGBA rows of `bytesPerRow` bytes; alpha is never read. Nothing
// when the patch is empty or the bytes do not cover it.
std::optional<Colors> colors(std::span<const uint8_t> rgba, int width, int height, int bytesPerRow);

struct Unchanged {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
    friend bool operator==(const Unchanged&, const Unchanged&) = default;
};

// Leading and trailing characters the two texts share, never overlapping.
Unchanged unchanged(std::string_view from, std::string_view to);

double fontSize(double lineWidth, double lineHeight, double measuredWidth, double referenceSize);

} // namespace quillmere::TextPatch
