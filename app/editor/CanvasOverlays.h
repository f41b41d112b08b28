#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

// What the editor canvas draws over the picture for the tool in use, all in
// view points.
namespace quillmere::CanvasOverlays {

// Dims the picture outside the crop and frames the crop with thirds,
// corner brackets and a label of its size in picture pixels.
void drawCrop(QPainter& painter, const QRectF& picture, const QRectF& crop, QSizeF cropPixels);

// The boxes of recognised lines the retext tool can retype, inside `visible`.
void drawTextLines(QPainter& painter, const QRectF& visible, const std::vector<QRectF>& lines, const QColor& accent);

// A dashed frame around a selected mark and a dot on each of its handles.
void drawSelection(QPainter& painter, const QRectF& bounds, const std::vector<QPointF>& handles, const QColor& accent);

// What the crop label reads: "1280 × 720".
QString cropLabel(QSizeF cropPixels);

// Room the crop overlay paints around the crop, so a drag repaints it all.
inline constexpr double cropOverlayReach = 40;

} // namespace quillmere::CanvasOverlays
