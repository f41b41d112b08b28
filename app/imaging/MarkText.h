#pragma once

#include "core/capture/TextMeasurer.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace quillmere {

// The one place where the editor's text (text marks, counters, retyped lines)
// is measured and drawn, in the system font at fractional pixel sizes.
// Measuring and drawing agree: both use unhinted design metrics, long lines
// are measured piece by piece in double precision, and sizes beyond what the
// glyph rasteriser takes are drawn from a smaller size scaled up. Holds no
// state; safe on any thread.
class MarkText final : public TextMeasurer {
public:
    // Text measured once, ready to be drawn.
    struct Prepared {
        struct Piece {
            QString text;
            double x = 0;     // from the line's start, in drawn pixels
            double width = 0; // in drawn pixels
        };
        struct Line {
            std::vector<Piece> pieces;
            double width = 0; // in drawn pixels
        };
        double drawn = 0;   // the size glyphs are drawn at
        double weight = 0;
        double scale = 1;   // from the drawn size to the asked size
        double lineSpacing = 0; // asked size
        double ascent = 0;      // asked size
        std::vector<Line> lines;

        Size size() const;
        // A font of its own for each use: fonts are not shared between threads.
        QFont font() const;
    };

    // None for an empty text or a size that is not a positive number.
    std::optional<Prepared> prepare(std::string_view text, double pixels, double weight) const;

    Size size(std::string_view text, double pixels, double weight) const override;
    Extent extent(double pixels, double weight) const override;

    // Draws the text with the top-left corner of its box at `origin`, in the
    // painter's user space; only the pieces that can reach `visible` (user
    // space too) are laid out and drawn, so huge texts cost what shows.
    void draw(QPainter& painter, const Prepared& text, QPointF origin, const QColor& color, const QRectF& visible) const;
    void draw(QPainter& painter, std::string_view text, QPointF origin, double pixels, double weight, const QColor& color,
              const QRectF& visible) const;
};

} // namespace quillmere
