#include "app/kit/BitmapImage.h"

#include <cstring>

namespace quillmere {

Bitmap toBitmap(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return {};
    Bitmap bitmap(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(bitmap.row(y), rgba.constScanLine(y), bitmap.rowBytes());
    return bitmap;
}

QImage toImage(const Bitmap& bitmap)
{
    if (bitmap.empty() || bitmap.pixels.size() < bitmap.rowBytes() * static_cast<std::size_t>(bitmap.height))
        return {};
    QImage picture(bitmap.width, bitmap.height, QImage::Format_RGBA8888);
    if (picture.isNull())
        return {};
    for (int y = 0; y < bitmap.height; ++y)
        std::memcpy(picture.scanLine(y), bitmap.row(y), bitmap.rowBytes());
    return picture;
}

} // namespace quillmere
