#pragma once

#include "core/support/Bitmap.h"

#include <QImage>

namespace quillmere {

// The picture as the core's plain RGBA bitmap (not premultiplied); an
// empty bitmap for a null picture or when memory runs out.
Bitmap toBitmap(const QImage& picture);

// The bitmap as a picture of its very bytes (Format_RGBA8888), so that
// toBitmap gives it back unchanged; a null picture for an empty bitmap or
// when memory runs out.
QImage toImage(const Bitmap& bitmap);

} // namespace quillmere
