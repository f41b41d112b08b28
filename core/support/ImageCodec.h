#pragma once

#include "core/support/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// PNG and JPEG coding of bitmaps. Decoders answer nothing for bytes that are
// not a picture of their kind; they never throw.
namespace quillmere::image {

using Bytes = std::vector<std::uint8_t>;

Bytes encodePng(const Bitmap& bitmap);
std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes);

// quality 1…100; alpha is dropped (JPEG has none).
Bytes encodeJpeg(const Bitmap& bitmap, int quality);
std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes);

// Width and height from a PNG header, without decoding the pixels.
std::optional<std::pair<int, int>> pngSize(std::span<const std::uint8_t> bytes);

} // namespace quillmere::image
