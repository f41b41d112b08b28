#pragma once

#include "core/support/Bitmap.h"

namespace quillmere::image {

// The picture shrunk, keeping its aspect, so that its longer side is at most
// maxSide pixels; smaller pictures come back unchanged. Averages the source
// pixels under each target pixel, so fine detail does not alias.
Bitmap scaledToFit(const Bitmap& source, int maxSide);

} // namespace quillmere::image
