#include "app/kit/CapsulePainting.h"

#include <QPainter>
#include <QPalette>

namespace quillmere {

void paintCapsule(QPainter& painter, const QRectF& bounds, const QPalette& palette, const QPen& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor material = palette.color(QPalette::Window);
    material.setAlphaF(0.92f);
    // Half the pen lies outside the path: keep it inside the bounds.
    const double inset = outline.widthF() / 2;
    const QRectF shape = bounds.adjusted(inset, inset, -inset, -inset);
    const double radius = shape.height() / 2;
    painter.setPen(outline);
    painter.setBrush(material);
    painter.drawRoundedRect(shape, radius, radius);
    painter.restore();
}

} // namespace quillmere
