#include "core/capture/ScreenColor.h"

#include "core/capture/CaptureGeometry.h"
#include "core/support/NumberText.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// The sRGB transfer function, clamping to the gamut first.
double encode(double linear)
{
    const double v = std::clamp(linear, 0.0, 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

double decode(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

} // namespace

std::optional<ScreenColor> ScreenColor::fromImage(const Bitmap& image, Point pixel)
{
    if (!(pixel.x >= 0) || !(pixel.y >= 0))
        return std::nullopt;
    const double column = std::floor(pixel.x);
    const double row = std::floor(pixel.y);
    if (column >= image.width || row >= image.height)
        return std::nullopt;
    const Rgba colour = image.at(static_cast<int>(column), static_cast<int>(row));
    if (colour.a == 0)
        return std::nullopt;
    // Read back through 32-bit floats, as the colour-managed bitmap holds them.
    const auto component = [](std::uint8_t value) {
        return static_cast<double>(static_cast<float>(decode(value / 255.0)));
    };
    return ScreenColor{component(colour.r), component(colour.g), component(colour.b)};
}

std::array<int, 3> ScreenColor::rgb() const
{
    const auto byte = [](double linear) { return static_cast<int>(std::round(encode(linear) * 255)); };
    return {byte(r), byte(g), byte(b)};
}

std::string ScreenColor::hex() const
{
    const auto [red, green, blue] = rgb();
    return CaptureGeometry::hex(red, green, blue);
}

std::string ScreenColor::rgbText() const
{
    const auto [red, green, blue] = rgb();
    return "rgb(" + std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue) + ")";
}

std::string ScreenColor::hsl() const
{
    const double red = encode(r), green = encode(g), blue = encode(b);
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    const double lightness = (high + low) / 2;
    const double d = high - low;
    double saturation = 0;
    double hue = 0;
    if (d > 0.00001) {
        saturation = d / (1 - std::abs(2 * lightness - 1));
        if (high == red)
            hue = (green - blue) / d;
        else if (high == green)
            hue = (blue - red) / d + 2;
        else
            hue = (red - green) / d + 4;
    }
    const double degrees = std::fmod(hue * 60 + 360, 360);
    return "hsl(" + numbers::fixed(degrees, 1) + " " + numbers::fixed(saturation * 100, 1) + "% "
           + numbers::fixed(lightness * 100, 1) + "%)";
}

std::string ScreenColor::p3() const
{
    const double red = 0.82246197 * r + 0.17753803 * g;
    const double green = 0.0331942 * r + 0.9668058 * g;
    const double blue = 0.01708263 * r + 0.07239744 * g + 0.91051993 * b;
    return "color(display-p3 " + numbers::fixed(encode(red), 5) + " " + numbers::fixed(encode(green), 5) + " "
           + numbers::fixed(encode(blue), 5) + ")";
}

std::string ScreenColor::oklch() const
{
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double lightness = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
    const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    const double chroma = std::hypot(a, bb);
    const double hue = chroma < 0.00001 ? 0 : std::fmod(std::atan2(bb, a) * 180 / M_PI + 360, 360);
    return "oklch(" + numbers::fixed(lightness * 100, 3) + "% " + numbers::fixed(chroma, 5) + " "
           + numbers::fixed(hue, 2) + ")";
}

std::vector<std::string> ScreenColor::formats() const
{
    return {hex(), rgbText(), hsl(), p3(), oklch()};
}

double ScreenColor::luminance() const
{
    const auto c = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return 0.2126 * c(r) + 0.7152 * c(g) + 0.0722 * c(b);
}

double ScreenColor::contrast(const ScreenColor& with) const
{
    const double one = luminance();
    const double other = with.luminance();
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

std::string ScreenColor::grade(double ratio, bool large)
{
    if (ratio >= (large ? 4.5 : 7.0))
        return "AAA";
    if (ratio >= (large ? 3.0 : 4.5))
        return "AA";
    return "✗";
}

} // namespace quillmere
