#pragma once

#include "core/capture/ScrollStitch.h"
#include "core/support/Bitmap.h"

#include <cstdint>
#include <vector>

namespace quillmere::testing {

using PixelRow = std::vector<std::uint8_t>;

inline std::uint32_t mix(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// A page of a scrolling view: a still header and footer and, between them,
// content rows that differ from each other (with a few blank lines).
struct ScrollTestPage {
    int width = 48;
    int header = 10; // its last row is a plain separator
    int footer = 6;
    int content = 400;
    int frameHeight = 120;
    std::uint32_t seed = 0; // another seed gives another page with the same bars

    int viewport() const { return frameHeight - header - footer; }
    int lastScroll() const { return content - viewport(); }

    Rgba contentPixel(int x, int y) const {
        if (y % 41 == 40) // blank line
            return {250, 250, 250, 255};
        const std::uint32_t v = mix(std::uint32_t(y) * 7919u + std::uint32_t(x) + 17u + seed * 1000003u);
        return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), 255};
    }
    Rgba headerPixel(int x, int y) const {
        if (y == header - 1)
            return {200, 200, 200, 255};
        const std::uint32_t v = mix(0x10000u + std::uint32_t(y) * 131u + std::uint32_t(x));
        return {std::uint8_t(v), std::uint8_t(v >> 8), 30, 255};
    }
    Rgba footerPixel(int x, int y) const {
        const std::uint32_t v = mix(0x20000u + std::uint32_t(y) * 131u + std::uint32_t(x));
        return {40, std::uint8_t(v), std::uint8_t(v >> 8), 255};
    }

    // The whole page as the user would read it.
    Bitmap full() const {
        Bitmap page(width, header + content + footer);
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < width; ++x)
                page.set(x, y, pixelOfPage(x, y));
        return page;
    }

    // What the view shows when scrolled down by `scroll` content rows.
    Bitmap frame(int scroll) const {
        Bitmap shot(width, frameHeight);
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < width; ++x) {
                Rgba pixel = y < header                 ? headerPixel(x, y)
                             : y >= frameHeight - footer ? footerPixel(x, y - (frameHeight - footer))
                                                         : contentPixel(x, scroll + y - header);
                shot.set(x, y, pixel);
            }
        return shot;
    }

private:
    Rgba pixelOfPage(int x, int y) const {
        if (y < header)
            return headerPixel(x, y);
        if (y >= header + content)
            return footerPixel(x, y - header - content);
        return contentPixel(x, y - header);
    }
};

inline std::vector<std::uint64_t> printsOf(const Bitmap& bitmap, int ignoringRight = 0) {
    return ScrollStitch::rowPrints(bitmap.pixels, bitmap.width, bitmap.height, bitmap.rowBytes(), ignoringRight);
}

inline std::vector<std::uint8_t> profilesOf(const Bitmap& bitmap, int ignoringRight = 0) {
    return ScrollStitch::rowProfiles(bitmap.pixels, bitmap.width, bitmap.height, bitmap.rowBytes(), ignoringRight);
}

inline PixelRow rowOf(const Bitmap& bitmap, int y) {
    return PixelRow(bitmap.row(y), bitmap.row(y) + bitmap.rowBytes());
}

inline Bitmap bitmapOf(const std::vector<PixelRow>& rows, int width) {
    Bitmap result(width, int(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        std::copy(rows[y].begin(), rows[y].end(), result.row(int(y)));
    return result;
}

} // namespace quillmere::testing
