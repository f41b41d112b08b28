#pragma once

#include <QPixmap>

class QPainter;

// The app's menu bar glyph: a clipboard clip above a capture frame with a
// sparkle in its middle.
namespace quillmere::MenuBarIcon {

// 18 × 18 points at the pixel ratio, black on clear: a template image the
// bar colours itself.
QPixmap image(double devicePixelRatio);

// Draws the glyph into the 18 × 18 square of `unit` per point whose top-left
// corner is the painter's origin (y down).
void draw(QPainter& painter, double unit);

} // namespace quillmere::MenuBarIcon
