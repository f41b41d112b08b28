#include "core/history/ColorFormats.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quillmere::ColorFormats {

namespace {

// Halves away from zero, as the rounding of the colour forms requires.
int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// Fixed-point text with "." whatever the process locale is.
std::string fixed(double value, int precision)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return std::string(buffer, result.ptr);
}

std::string hex(int r, int g, int b)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", r & 0xFF, g & 0xFF, b & 0xFF);
    return buffer;
}

} // namespace

std::vector<Format> all(const ClipLook::RGBA& color)
{
    const int r = rounded(color.r * 255);
    const int g = rounded(color.g * 255);
    const int b = rounded(color.b * 255);
    const auto [h, s, l] = hsl(color.r, color.g, color.b);
    const bool translucent = color.a < 1;
    const std::string alpha = translucent ? ", " + fixed(color.a, 2) : std::string();
    const auto channels = std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b);
    const auto hslBody = std::to_string(h) + ", " + std::to_string(s) + "%, " + std::to_string(l) + "%";
    const auto components = "red: " + fixed(color.r, 3) + ", green: " + fixed(color.g, 3) + ", blue: " + fixed(color.b, 3);

    return {
        {"HEX", hex(r, g, b)},
        {"RGB", (translucent ? "rgba(" : "rgb(") + channels + alpha + ")"},
        {"HSL", (translucent ? "hsla(" : "hsl(") + hslBody + alpha + ")"},
        {"SwiftUI", "Color(" + components + (translucent ? ", opacity: " + fixed(color.a, 3) : std::string()) + ")"},
        {"UIKit / AppKit", "NSColor(srgbRed: " + fixed(color.r, 3) + ", green: " + fixed(color.g, 3) + ", blue: "
                + fixed(color.b, 3) + ", alpha: " + fixed(color.a, 3) + ")"},
    };
}

HSL hsl(double r, double g, double b)
{
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    const int lightness = rounded(l * 100);
    if (max == min)
        return {0, 0, lightness};
    const double d = max - min;
    const double s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    double sixths = 0;
    if (r == max)
        sixths = (g - b) / d + (g < b ? 6 : 0);
    else if (g == max)
        sixths = (b - r) / d + 2;
    else
        sixths = (r - g) / d + 4;
    return {rounded(sixths * 60) % 360, rounded(s * 100), lightness};
}

} // namespace quillmere::ColorFormats
