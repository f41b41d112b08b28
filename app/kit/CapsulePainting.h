#pragma once

#include <QPen>
#include <QRectF>

class QPainter;
class QPalette;

namespace quillmere {

// The translucent capsule behind small floating messages and displays: the
// window material with fully rounded ends and a hairline outline.
void paintCapsule(QPainter& painter, const QRectF& bounds, const QPalette& palette, const QPen& outline);

} // namespace quillmere
