#pragma once

#include "core/support/Bitmap.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

namespace quillmere::testing {

// A line of text to draw: where its baseline starts and how large it is.
struct DrawnText {
    QString text;
    int x = 0;
    int baseline = 0;
    int pixelSize = 32;
};

// White paper with the texts in black.
QImage paperWithText(int width, int height, const std::vector<DrawnText>& texts);

Bitmap toBitmapPicture(const QImage& image);

// `picture` drawn onto `paper` with its top-left corner at (x, y).
void place(QImage& paper, const Bitmap& picture, int x, int y);

} // namespace quillmere::testing
