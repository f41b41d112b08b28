#include "tests/app/imaging/WatermarkTestSupport.h"

#include <QBuffer>
#include <QImageWriter>

namespace quillmere::testing {

QByteArray orientedJpeg(const QImage& picture, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(picture);

    // An APP1 segment holding a big-endian TIFF block with a single
    // Orientation entry, right after the start-of-image marker.
    const char exif[] = {
        '\xFF', '\xE1', 0, 34,                               // APP1, length
        'E', 'x', 'i', 'f', 0, 0,                            // identifier
        'M', 'M', 0, 42, 0, 0, 0, 8,                         // TIFF header
        0, 1,                                                // one entry
        0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(orientation), 0, 0, // Orientation, SHORT
        0, 0, 0, 0};                                         // no further IFD
    jpeg.insert(2, QByteArray(exif, sizeof exif));
    return jpeg;
}

} // namespace quillmere::testing
