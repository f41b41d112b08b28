#pragma once

#include "core/support/Bitmap.h"

#include <QImage>

namespace quillmere {

// The picture as the core's plain RGBA bitmap (not premultiplied); an
// empty bitmap for a null picture or when memory runs out.
Bitmap toBitmap(const QImage& picture);

} // namespace quillmere
