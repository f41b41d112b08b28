#pragma once

#include "core/history/ClipLook.h"

#include <string>
#include <vector>

// The textual forms a colour can be copied as.
namespace quillmere::ColorFormats {

struct Format {
    std::string title;
    std::string value;
    bool operator==(const Format&) const = default;
};

struct HSL {
    int hue = 0;        // degrees, 0 to 359
    int saturation = 0; // percent
    int lightness = 0;  // percent
    bool operator==(const HSL&) const = default;
};

// HEX, RGB, HSL and two code forms, in this order.
std::vector<Format> all(const ClipLook::RGBA& color);

HSL hsl(double r, double g, double b);

} // namespace quillmere::ColorFormats
