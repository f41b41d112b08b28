#pragma once

#include "core/support/Bitmap.h"

namespace quillmere::steppicture {

// The picture reduced to width × height by averaging the source pixels each
// target pixel covers; the picture itself when the size already matches.
Bitmap scaledDown(const Bitmap& picture, int width, int height);

// Draws the picture over `target` with its top left at (x, y), blending by alpha.
void drawOver(const Bitmap& picture, int x, int y, Bitmap& target);

} // namespace quillmere::steppicture
