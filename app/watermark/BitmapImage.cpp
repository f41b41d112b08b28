#include "app/watermark/BitmapImage.h"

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

} // namespace quillmere
