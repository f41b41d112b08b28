#pragma once

#include <QColor>

#include <cstdint>
#include <optional>

// Colours as the settings store them: 0xRRGGBB in sRGB.
namespace quillmere::RgbColour {

// 0xRRGGBB of a colour in sRGB, components beyond 0…1 clamped, alpha
// ignored; none for an invalid colour.
std::optional<std::uint32_t> value(const QColor& colour);

// The colour of 0xRRGGBB, opaque.
QColor colour(std::uint32_t value);

} // namespace quillmere::RgbColour
