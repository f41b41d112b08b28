#pragma once

#include "app/imaging/WatermarkRenderer.h"

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <optional>

namespace quillmere {

// A mark drawn once, turned and with its drop shadow, ready to be stamped
// wherever it goes: a pattern repeats one mark hundreds of times, and one
// small picture composited at each place costs far less than drawing the
// glyph outlines, and blurring a picture-sized shadow layer, for each.
struct MarkStamp {
    QImage image;  // premultiplied ARGB
    QPoint anchor; // the block's centre lies at anchor + phase in the image

    // `degrees` turns the mark clockwise; `phase` (0…1 each way) is the
    // fraction of a pixel by which the centre is shifted inside the image,
    // so that a stamp placed at a whole pixel still lands exactly.
    static MarkStamp of(const WatermarkRenderer::Mark& mark, double degrees, double logoOpacity,
                        const std::optional<WatermarkRenderer::Shadow>& shadow, QPointF phase = {});
};

} // namespace quillmere
