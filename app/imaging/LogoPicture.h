#pragma once

#include <QImage>

#include <filesystem>

namespace quillmere::LogoPicture {

// The largest picture read at all, in pixels; larger ones are refused from
// their header, before anything is decoded.
inline constexpr long long maxSourcePixels = 120LL * 1000 * 1000;

// A picture file made ready to serve as a logo: turned upright by its
// orientation and reduced while decoding so that its longer side is at
// most `maxSide` pixels. PNG, JPEG, GIF, TIFF and WebP come through Qt's
// readers, HEIC and HEIF through libheif. Null when the file is no picture
// these read, is damaged, or is too large.
QImage read(const std::filesystem::path& file, int maxSide);

// The size that fits `size` into `maxSide` on its longer side, keeping the
// aspect ratio (each side at least 1); `size` itself when it already fits.
QSize reduced(QSize size, int maxSide);

} // namespace quillmere::LogoPicture
