#pragma once

#include <cstdint>
#include <vector>

namespace quillmere {

// One RGBA pixel, 8 bits per channel, not premultiplied.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A picture in memory: rows top to bottom, RGBA8, tightly packed.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h, Rgba fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    // True when no pixel is even slightly transparent.
    bool isOpaque() const;
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * 4; }
    const std::uint8_t* row(int y) const { return pixels.data() + rowBytes() * static_cast<std::size_t>(y); }
    std::uint8_t* row(int y) { return pixels.data() + rowBytes() * static_cast<std::size_t>(y); }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);

    friend bool operator==(const Bitmap&, const Bitmap&) = default;
};

} // namespace quillmere
