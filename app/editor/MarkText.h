#pragma once

#include "core/capture/TextMeasurer.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillmere {

// The one place where the editor's text (text marks, counters, retyped lines)
// is measured and drawn, in the system font at fractional pixel sizes.
// Measuring and drawing agree: both use unhinted design metrics, and sizes
// beyond what the glyph rasteriser takes are drawn from a smaller size scaled
// up. Holds no state; safe on any thread.
class MarkText final : public TextMeasurer {
public:
    Size size(std::string_view text, double pixels, double weight) const override;
    Extent extent(double pixels, double weight) const override;

    // Height of one line, baseline to baseline.
    double lineHeight(double pixels, double weight) const;

    // Draws the text with the top-left corner of its box at `origin`, in the
    // painter's user space; only lines and glyphs that can reach `visible`
    // (user space too) are laid out and drawn, so huge texts cost what their
    // visible part costs.
    void draw(QPainter& painter, const QString& text, QPointF origin, double pixels, double weight,
              const QColor& color, const QRectF& visible) const;
};

} // namespace quillmere
