#pragma once

#include "core/support/Bitmap.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace quillmere::media {

// What an animated GIF holds: its size, how often it repeats and every
// frame as the viewer sees it, each drawn over the ones before.
struct GifContents {
    int width = 0;
    int height = 0;
    // The loop count of its repeat block (0: for ever); none without one.
    std::optional<int> loops;
    std::vector<Bitmap> frames;
};

// None when the file is no readable GIF.
std::optional<GifContents> readGif(const std::filesystem::path& file);

} // namespace quillmere::media
