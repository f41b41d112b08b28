#include "app/kit/RgbColour.h"

#include <algorithm>
#include <cmath>

namespace quillmere::RgbColour {

namespace {

int channel(float component)
{
    if (component <= 0)
        return 0;
    return static_cast<int>(std::lround(std::min(component, 1.0f) * 255.0));
}

} // namespace

std::optional<std::uint32_t> value(const QColor& colour)
{
    if (!colour.isValid())
        return std::nullopt;
    const QColor srgb = colour.toExtendedRgb();
    const auto value = (channel(srgb.redF()) << 16) | (channel(srgb.greenF()) << 8) | channel(srgb.blueF());
    return static_cast<std::uint32_t>(value);
}

QColor colour(std::uint32_t value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

} // namespace quillmere::RgbColour
