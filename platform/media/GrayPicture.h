#pragma once

#include "core/support/Bitmap.h"

#include <cstdint>
#include <vector>

namespace quillmere::media {

// One byte of luminance per pixel, rows top to bottom, tightly packed.
struct GrayPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The picture laid over white and reduced to luminance: transparent areas
// read as paper, whatever colour their invisible pixels hold. Empty for an
// empty bitmap or one whose buffer does not match its size.
GrayPicture grayOverWhite(const Bitmap& picture);

// Light for dark: what a reader needs for light codes on a dark ground.
GrayPicture inverted(GrayPicture picture);

// No dark ink anywhere: light text with a soft shadow, as a white
// watermark on a light page.
bool isFaint(const GrayPicture& picture);
// Its tones deepened, so faint letters' edges stand out for a reader.
GrayPicture deepened(GrayPicture picture);

} // namespace quillmere::media
