#pragma once

#include "app/imaging/WatermarkLogos.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>

namespace quillmere::testing {

// The logo folder of this test process, emptied.
inline std::filesystem::path freshLogoFolder()
{
    const auto folder = *WatermarkLogos::folder();
    std::filesystem::remove_all(folder);
    return folder;
}

// A picture of one colour.
inline QImage filled(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// JPEG bytes carrying an orientation tag (1 upright … 6 turn clockwise).
QByteArray orientedJpeg(const QImage& picture, int orientation);

} // namespace quillmere::testing
