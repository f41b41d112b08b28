#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

class QPainter;

// The picture filters the editor, the capture pipeline and the watermark
// renderer share: a Gaussian blur, soft shadows and saturation. All of them
// take and give QImage only, so they are safe on any thread. Results are
// Format_ARGB32_Premultiplied.
namespace quillmere::ImageFilters {

// The picture blurred with a Gaussian of standard deviation `sigma` pixels,
// pixels beyond its edges repeating the edge pixels (so nothing darkens at the
// border). Same size as the input. From sigma 8 on the work happens at a
// quarter of each side and is scaled back, which looks the same and is about
// ten times faster. A sigma below 0.3 gives an unblurred copy.
QImage blurred(const QImage& image, double sigma);

// How far a shadow of blur `blur` reaches beyond its shape, in whole pixels.
int shadowReach(double blur);

// The soft shadow of a shape: `shape`'s alpha blurred as the platform blurs a
// shadow of blur radius `blur` (a Gaussian of sigma blur / 2) and filled with
// `color` (whose alpha scales the shadow). The image is larger than the shape
// by `shadowReach(blur)` on every side; `origin` is where its top-left corner
// lies relative to the shape's top-left corner (always (-reach, -reach)).
struct Shadow {
    QImage image;
    QPoint origin;
};
Shadow shadow(const QImage& shape, double blur, const QColor& color);
// Only the part of that shadow within `area` (relative to the shape's
// top-left corner, like `origin`): large blurs then cost what is kept.
Shadow shadow(const QImage& shape, double blur, const QColor& color, const QRect& area);

// Draws the shadow of `shape`, whose top-left corner lies at `at` in the
// painter's user space, moved by `offset`; the shape itself is not drawn.
// With blur 0 the shape's silhouette is drawn in the colour.
void drawShadow(QPainter& painter, const QImage& shape, QPointF at, double blur, const QColor& color,
                QPointF offset = {});

// A coverage mask (one byte per pixel, rows `stride` bytes apart) filled
// with a colour, whose alpha scales the coverage.
QImage tinted(const unsigned char* coverage, QSize size, qsizetype stride, const QColor& color);

// Colour saturation: every pixel moved away from (amount > 1) or towards
// (amount < 1) its Rec. 709 luma; 1 changes nothing.
QImage saturated(const QImage& image, double amount);

} // namespace quillmere::ImageFilters
