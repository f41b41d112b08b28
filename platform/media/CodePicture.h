#pragma once

#include "core/support/Bitmap.h"

#include <optional>
#include <string_view>

namespace quillmere::media {

enum class Symbology { qr, code128 };

// A code drawn black on white: each module `scale` pixels wide, with a white
// margin of `margin` pixels on every side; bar codes are `barHeight` pixels
// tall. QR codes use error correction level M. Nothing when the text cannot
// be encoded in that symbology.
std::optional<Bitmap> drawCode(std::string_view text, Symbology symbology, int scale, int margin, int barHeight = 0);

} // namespace quillmere::media
