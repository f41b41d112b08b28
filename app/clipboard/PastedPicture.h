#pragma once

#include "app/clipboard/Copied.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

// A picture found on the pasteboard, turned into the PNG the history keeps.
// Pure and thread-safe: the watcher runs it off the GUI thread.
namespace quillmere::pastedPicture {

// The largest picture taken: about 80 megapixels.
inline constexpr long long maxPixels = 80'000'000;

// Width and height as the header claims them, without decoding pixels.
std::optional<std::pair<int, int>> headerSize(std::span<const std::uint8_t> bytes, std::string_view type);

// Whether a picture of that size is taken: both sides at least 1 and the
// width at most maxPixels / height.
bool acceptedSize(int width, int height);

// PNG bytes pass unchanged once they decode; TIFF is re-encoded as PNG.
// Nothing for bytes that do not decode or a picture of a refused size.
std::optional<CopiedBytes> png(std::span<const std::uint8_t> bytes, std::string_view type);

} // namespace quillmere::pastedPicture
