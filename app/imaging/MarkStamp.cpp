#include "app/imaging/MarkStamp.h"

#include "app/imaging/ImageFilters.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace quillmere {

namespace {

using WatermarkRenderer::Mark;
using WatermarkRenderer::Shadow;

void paintMark(QPainter& painter, const Mark& mark, QPointF centre, double degrees, double logoOpacity)
{
    const QSizeF block = mark.size();
    painter.translate(centre);
    painter.rotate(degrees);
    WatermarkRenderer::drawMark(mark, QPointF(-block.width() / 2, -block.height() / 2), painter, logoOpacity);
}

} // namespace

MarkStamp MarkStamp::of(const Mark& mark, double degrees, double logoOpacity, const std::optional<Shadow>& shadow,
                        QPointF phase)
{
    const QSizeF block = mark.size();
    // Glyphs may reach past their advance box and the outline past the
    // glyphs; the shadow spreads by its blur and falls by its offset.
    const double ink = std::ceil(0.3 * mark.fontPixels + mark.attributes.strokeWidth) + 1;
    const QRectF turned = QTransform().rotate(degrees).mapRect(
        QRectF(-block.width() / 2, -block.height() / 2, block.width(), block.height()).adjusted(-ink, -ink, ink, ink));
    const int spread = shadow ? ImageFilters::shadowReach(shadow->blur) + static_cast<int>(std::ceil(shadow->offset)) : 0;
    const int left = static_cast<int>(std::floor(turned.left())) - spread - 1;
    const int top = static_cast<int>(std::floor(turned.top())) - spread - 1;
    const int right = static_cast<int>(std::ceil(turned.right())) + spread + 2;
    const int bottom = static_cast<int>(std::ceil(turned.bottom())) + spread + 2;

    MarkStamp stamp;
    stamp.anchor = QPoint(-left, -top);
    stamp.image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    if (stamp.image.isNull())
        return stamp;
    stamp.image.fill(Qt::transparent);
    const QPointF centre = QPointF(stamp.anchor) + phase;

    if (shadow) {
        // The shadow falls from the whole mark, logo and text together.
        QImage shape(stamp.image.size(), QImage::Format_ARGB32_Premultiplied);
        if (!shape.isNull()) {
            shape.fill(Qt::transparent);
            {
                QPainter painter(&shape);
                paintMark(painter, mark, centre, degrees, logoOpacity);
            }
            QPainter painter(&stamp.image);
            ImageFilters::drawShadow(painter, shape, QPointF(0, 0), shadow->blur, shadow->color,
                                     QPointF(0, shadow->offset));
        }
    }
    QPainter painter(&stamp.image);
    paintMark(painter, mark, centre, degrees, logoOpacity);
    return stamp;
}

} // namespace quillmere
