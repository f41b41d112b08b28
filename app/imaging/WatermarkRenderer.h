#pragma once

#include "core/capture/Backdrop.h"
#include "core/capture/RectMath.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

// Draws watermarks: a mark (the text lines and the logo as one block),
// one corner signature or a rotated tiled pattern over a picture, and a
// picture composed with its background and watermark. Keeps nothing
// between calls; any thread may call it (it uses QImage, QPainter and
// QFont only). Lengths are picture pixels, in a space with its origin at
// the top left and y growing down.
namespace quillmere::WatermarkRenderer {

// Font choices that are no family names, in menu order.
inline constexpr std::array<std::string_view, 4> designs = {"system", "rounded", "serif", "mono"};

// Families offered when installed, in menu order.
inline constexpr std::array<std::string_view, 13> families = {
    "PingFang SC",  "Hiragino Sans GB", "Songti SC", "Kaiti SC",   "Yuanti SC", "Hiragino Sans", "Helvetica Neue",
    "Avenir Next", "Futura",           "Gill Sans", "Georgia",    "Baskerville", "Didot"};

// How the lines of a mark are painted.
struct TextAttributes {
    QFont font;               // its point size is the size in pixels
    QColor color;             // the fill, with the watermark's opacity
    double kern = 0;          // letter spacing in pixels
    double strokeWidth = 0;   // the outline's pen width; 0 without an outline
    QColor strokeColor;
};

// A laid-out watermark block: the logo at its left edge, the text block to
// its right, both centred vertically.
struct Mark {
    std::vector<QPainterPath> lines; // glyph outlines, each with its baseline at y 0 from x 0
    std::vector<double> lineWidths;  // typographic widths, same order
    double lineHeight = 0;           // baseline to baseline
    double ascent = 0;
    double descent = 0;
    QSizeF textSize{0, 0};
    std::optional<QImage> logo;
    QSize logoSize;                  // drawn size; empty without a logo or for a logo without pixels
    double gap = 0;                  // between logo and text
    double fontPixels = 0;
    int alignment = 0;               // 0 left, 1 centred, 2 right
    TextAttributes attributes;

    QSizeF size() const;
};

// The look of a drop shadow, as the platform's shadows are given.
struct Shadow {
    double offset = 0; // straight down, in pixels
    double blur = 0;   // the blur radius; the Gaussian's sigma is half of it
    QColor color;
};

// The font of a watermark at `size` pixels, given as its point size (a
// point is a pixel on a 72-dpi device): "system", "serif" and "mono"
// are the system, serif and monospaced faces; "rounded" (no design of its
// own here) and any family that is not installed fall back to the system
// font of that weight.
QFont font(const std::string& name, Watermark::Weight weight, double size);

// Black for colours brighter than 0.55 (Rec. 709 weights over the bytes),
// else white, with the alpha.
QColor contrast(std::uint32_t color, double alpha);

TextAttributes textAttributes(const Watermark& watermark, const QFont& font);

// The block for a resolved text at a font size; none with neither text nor logo.
std::optional<Mark> mark(const Watermark& watermark, const std::string& text, double fontPixels);

// The mark `apply` draws on a picture of `picture` pixels: built at
// `fontPixels` and built once more, smaller, when it takes more than nine
// tenths of the picture either way.
std::optional<Mark> fittedMark(const Watermark& watermark, const std::string& text, double fontPixels,
                               QSizeF picture);

// Draws the block with its top-left corner at `at`. `logoOpacity` (clamped
// to 0.05…1) dims the logo only; the text carries its own alpha.
void drawMark(const Mark& mark, QPointF at, QPainter& painter, double logoOpacity);

// The drop shadow of a watermark's shadow effect for a mark of that size.
Shadow shadow(const Watermark& watermark, double fontPixels);

// The picture with the watermark drawn on it. `picture` is the screenshot's
// rectangle when `to` is a canvas framing it; `scale` is pixels per point;
// `offset` is the drag offset in fractions of the picture's width and
// height. With nothing to draw the very picture given comes back; none
// when no picture of that size can be made.
std::optional<QImage> apply(const Watermark& watermark, const WatermarkContext& context, const QImage& to,
                            const std::optional<QRectF>& picture, double scale, Vector offset);

// Draws the mark as `apply` places it on a surface of `area` pixels whose
// top-left corner is the painter's origin: the editor's live preview.
void drawPlaced(QPainter& painter, const Watermark& watermark, const Mark& mark, QSize area,
                const std::optional<QRectF>& picture, Vector offset);

// The screenshot put on its background with its watermark, on the
// screenshot or on the canvas as its placement says. `framed` is a ready
// framing of the screenshot without watermark, reused when it fits;
// `dominant` a known dominant colour. None when a needed framing or
// watermark cannot be drawn.
std::optional<QImage> compose(const QImage& picture, const std::optional<Backdrop>& backdrop,
                              const std::optional<Watermark>& watermark, WatermarkContext context, double scale,
                              const std::optional<QImage>& wallpaper, Vector offset,
                              const std::optional<QImage>& framed, std::optional<std::uint32_t> dominant);

// The members of `families` installed here, in their order; asked afresh
// at every use.
std::vector<std::string> installedFamilies();

} // namespace quillmere::WatermarkRenderer
