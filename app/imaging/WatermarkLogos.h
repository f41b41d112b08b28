#pragma once

#include <QImage>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

// The logo pictures watermarks carry. A watermark names its logo by file
// name; the picture is a PNG "logo-<UUID>.png" in the data folder's
// "Watermarks", decoded once and then served from a cache. Any thread may
// call these. Every failure answers nothing and is neither logged nor
// shown: callers decide what to tell the user.
namespace quillmere::WatermarkLogos {

// Imported pictures are reduced to this many pixels on their longer side.
inline constexpr int maxImportSide = 1024;

// The data folder's "Watermarks"; none when the account has no home.
std::optional<std::filesystem::path> folder();

// The picture stored under the name; none for a name with "/", a missing
// or unreadable file. Misses are not remembered.
std::optional<QImage> image(const std::string& name);

// Writes the picture as a new logo file (atomically, creating the folder)
// and answers its name.
std::optional<std::string> store(const QImage& picture);

// Stores an upright copy of a picture file (PNG, JPEG, HEIC, TIFF, GIF,
// WebP…) reduced to `maxImportSide`.
std::optional<std::string> importFile(const std::filesystem::path& file);

// Deletes every "logo-" file not named in `keeping`; other files stay.
void removeUnused(const std::set<std::string>& keeping);

} // namespace quillmere::WatermarkLogos
