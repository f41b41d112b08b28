#pragma once

#include "core/support/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// PNG, JPEG and TIFF coding of bitmaps. Decoders read the header first and
// answer nothing, before allocating the picture, when it claims more pixels
// than the caller's budget; they also answer nothing for bytes that are not a
// picture of their kind. They never throw.
namespace quillmere::image {

using Bytes = std::vector<std::uint8_t>;

// The most pixels one decode may give. Every caller names its own, so that a
// small file claiming a huge picture cannot make it allocate gigabytes.
struct PixelBudget {
    // No decode gives more than this, whatever its caller asks.
    static constexpr std::int64_t ceilingPixels = 16384ll * 16384;

    std::int64_t pixels = 0;

    static constexpr PixelBudget ceiling() { return {ceilingPixels}; }
    // A picture the app records, captures or takes from the clipboard: the
    // largest screen, a tall scrolling capture or a 48-megapixel photo fits.
    static constexpr PixelBudget picture() { return {8192ll * 8192}; }

    constexpr bool allows(std::int64_t width, std::int64_t height) const
    {
        return width > 0 && height > 0 && width <= ceilingPixels && height <= ceilingPixels
            && width * height <= std::min(pixels, ceilingPixels);
    }
};

// One pass at zlib level 1; RGB when every pixel is opaque.
Bytes encodePng(const Bitmap& bitmap);
std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes, PixelBudget budget);

// quality 1…100; alpha is dropped (JPEG has none).
Bytes encodeJpeg(const Bitmap& bitmap, int quality);
// Progressive files with an unreasonable number of scans are refused.
std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, PixelBudget budget);

// Baseline TIFF, RGB when every pixel is opaque; decoding takes the first page.
Bytes encodeTiff(const Bitmap& bitmap);
std::optional<Bitmap> decodeTiff(std::span<const std::uint8_t> bytes, PixelBudget budget);

// A PNG or JPEG shrunk, aspect kept, so that its longer side is at most
// maxSide; a JPEG is decoded at a reduced scale. The budget applies to the
// picture's full size.
std::optional<Bitmap> decodeThumbnail(std::span<const std::uint8_t> bytes, int maxSide, PixelBudget budget);

// Width and height from a PNG header, without decoding the pixels.
std::optional<std::pair<int, int>> pngSize(std::span<const std::uint8_t> bytes);

} // namespace quillmere::image
