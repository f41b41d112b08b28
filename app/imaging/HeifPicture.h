#pragma once

#include <QImage>

#include <filesystem>

// HEIC and HEIF pictures, which Qt cannot read here.
namespace quillmere::HeifPicture {

// Whether the file begins like a HEIF container of HEVC pictures.
bool recognizes(const std::filesystem::path& file);

// The primary picture, turned upright by the container's own rotation and
// mirroring; null when it cannot be decoded, holds more than `maxPixels`,
// or libheif is not installed.
QImage read(const std::filesystem::path& file, long long maxPixels);

} // namespace quillmere::HeifPicture
