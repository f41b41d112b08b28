#pragma once

#include <QImage>

namespace quillmere::testing {

// A picture in which every pixel differs from its neighbours, so a grab
// that is off by one pixel or one channel never matches it.
inline QImage patternPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x ^ y) & 0xFF, ((x / 5) * (y / 7)) & 0xFF));
    return image;
}

} // namespace quillmere::testing
