#pragma once

#include "app/imaging/MarkText.h"
#include "core/capture/Annotation.h"
#include "core/capture/AnnotationEdit.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace quillmere {

class TextShadowCache;
struct PaintFrame;

// Draws annotation marks onto a screenshot. Holds the unedited picture and
// two copies made once from it, pixelated and blurred, which pixelate and
// blur marks let show through. A value; copies share the pictures and a small
// cache of text shadows. Uses QImage and QPainter only: safe off the main
// thread. Marks may carry any finite geometry; only what can show is drawn.
class AnnotationRenderer {
public:
    AnnotationRenderer();
    AnnotationRenderer(QImage image, std::optional<QImage> pixelated, std::optional<QImage> blurred);
    // A renderer for the picture with both copies made by pixelate and blur.
    static AnnotationRenderer of(const QImage& image);

    const QImage& image() const { return image_; }
    const std::optional<QImage>& pixelated() const { return pixelated_; }
    const std::optional<QImage>& blurred() const { return blurred_; }
    // Measures text exactly as this renderer draws it.
    const MarkText& text() const { return text_; }

    // A new picture of the picture's size (Format_ARGB32_Premultiplied) with
    // the marks drawn in list order; none only when no picture can be made.
    std::optional<QImage> render(const std::vector<Annotation>& marks) const;
    std::optional<QImage> render(const std::vector<AnnotationRef>& marks) const;

    // Draws the marks into a painter whose user space is the picture's pixel
    // space: first pixelate, blur and retext marks (they change the picture
    // itself), then the dimming outside the spotlights, then every other
    // mark. Marks that cannot reach the painter's visible area are skipped.
    void drawAll(const std::vector<Annotation>& marks, QPainter& painter) const;
    void drawAll(const std::vector<AnnotationRef>& marks, QPainter& painter) const;
    // One mark, as drawAll draws it (spotlights draw nothing by themselves).
    void draw(const Annotation& mark, QPainter& painter) const;

    // Where drawing the mark can change pixels, in picture pixels: unlike
    // `bounds`, with stroke ends, arrow heads and shadows; the whole picture
    // for a spotlight, whose shade covers everything outside it. The null
    // rect when the mark draws nothing.
    Rect paintedArea(const Annotation& mark) const;

    // The picture in square cells of `pixelateCell` pixels, laid from its
    // bottom-left corner, each the average of its pixels.
    static std::optional<QImage> pixelate(const QImage& image);
    // The picture blurred with sigma `blurSigma`, edges repeated outward.
    static QImage blur(const QImage& image);
    static double pixelateCell(QSize size); // max(10, longer side / 90)
    static double blurSigma(QSize size);  // max(8, longer side / 120)

    // Black or white, whichever reads better on the colour.
    static QColor contrasting(const DocumentColor& color);

private:
    // What one render works out once for all its bands: each mark's painted
    // area and, for text, its measured lines.
    struct Plan {
        Rect area;
        std::optional<MarkText::Prepared> text;
    };
    // The marks in drawing order, whichever way the caller holds them.
    using MarkList = std::vector<const Annotation*>;
    static MarkList listOf(const std::vector<Annotation>& marks);
    static MarkList listOf(const std::vector<AnnotationRef>& marks);
    std::optional<QImage> renderList(const MarkList& marks) const;
    void drawList(const MarkList& marks, QPainter& painter) const;
    Plan plan(const Annotation& mark) const;
    Rect areaOf(const Annotation& mark) const; // every shape but text
    std::vector<Plan> plans(const MarkList& marks) const;
    void drawPass(const MarkList& marks, const std::vector<Plan>& plans, QPainter& painter,
                  const PaintFrame& frame) const;
    void drawMark(const Annotation& mark, const Plan& plan, QPainter& painter, const PaintFrame& frame) const;
    void dimOutsideSpotlights(const MarkList& marks, QPainter& painter, const PaintFrame& frame) const;
    void drawText(const Annotation::Shape::Text& text, const DocumentColor& color, const MarkText::Prepared& prepared,
                  QPainter& painter, const PaintFrame& frame) const;
    void drawRetext(const Annotation::Retext& retext, QPainter& painter, const PaintFrame& frame) const;
    void showCopy(const QImage& copy, QPainter& painter, const QRectF& rect, double radius,
                  const PaintFrame& frame) const;

    QImage image_;
    std::optional<QImage> pixelated_;
    std::optional<QImage> blurred_;
    MarkText text_;
    std::shared_ptr<TextShadowCache> shadows_;
};

} // namespace quillmere
