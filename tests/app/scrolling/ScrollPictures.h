#pragma once

#include "core/support/Bitmap.h"
#include "tests/core/capture/ScrollTestPage.h"

#include <QImage>

namespace quillmere::testing {

// A test bitmap as the straight RGBA picture a screen grab would give.
inline QImage pictureOf(const Bitmap& bitmap)
{
    return QImage(bitmap.pixels.data(), bitmap.width, bitmap.height, qsizetype(bitmap.rowBytes()),
        QImage::Format_RGBA8888)
        .copy();
}

// The stitched picture in the byte order of the test bitmaps; every test
// page is opaque, so premultiplied bytes equal straight ones.
inline QImage straight(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace quillmere::testing
