#include "app/imaging/MarkStamp.h"
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/WatermarkGeometry.h"
#include "core/capture/WatermarkText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmere::WatermarkRenderer {

namespace {

void drawPattern(QPainter& painter, const Watermark& watermark, const Mark& mark, QSize picture, Vector offset,
                 const std::optional<Shadow>& shadowLook)
{
    const QSizeF block = mark.size();
    const auto centres = WatermarkGeometry::tileCenters(watermark, {block.width(), block.height()},
                                                        {double(picture.width()), double(picture.height())}, offset);
    if (centres.empty())
        return;
    const MarkStamp stamp =
        MarkStamp::of(mark, watermark.angle, std::clamp(watermark.logoOpacity, 0.05, 1.0), shadowLook);
    // Marks crossing the edge are cut by the picture's bounds, not left out.
    for (const Point& centre : centres) {
        const QPoint at(static_cast<int>(std::lround(centre.x)), static_cast<int>(std::lround(centre.y)));
        painter.drawImage(at - stamp.anchor, stamp.image);
    }
}

void drawCorner(QPainter& painter, const Watermark& watermark, const Mark& mark, QSize picture,
                const std::optional<QRectF>& screenshot, Vector offset, const std::optional<Shadow>& shadowLook)
{
    const QSizeF block = mark.size();
    const Size size{double(picture.width()), double(picture.height())};
    // The margin's minimum stays 4 pixels on captures of any scale.
    const double margin = WatermarkGeometry::marginPixels(watermark, size, 1);
    std::optional<Rect> inside;
    if (screenshot)
        inside = makeRect(screenshot->x(), screenshot->y(), screenshot->width(), screenshot->height());
    const Rect frame = WatermarkGeometry::cornerFrame({block.width(), block.height()}, makeRect(0, 0, size.width, size.height),
                                                      watermark.position, margin, inside, offset);
    if (!shadowLook) {
        drawMark(mark, QPointF(frame.origin.x, frame.origin.y), painter, watermark.logoOpacity);
        return;
    }
    const QPointF centre(midX(frame), midY(frame));
    const QPointF whole(std::floor(centre.x()), std::floor(centre.y()));
    const MarkStamp stamp = MarkStamp::of(mark, 0, watermark.logoOpacity, shadowLook, centre - whole);
    painter.drawImage(whole.toPoint() - stamp.anchor, stamp.image);
}

} // namespace

std::optional<QImage> apply(const Watermark& watermark, const WatermarkContext& context, const QImage& to,
                            const std::optional<QRectF>& picture, double scale, Vector offset)
{
    const Size size{double(to.width()), double(to.height())};
    WatermarkContext values = context;
    if (!values.pixelSize)
        values.pixelSize = size;
    const std::string text = WatermarkText::resolvedText(watermark, values);
    const double fontPixels = WatermarkGeometry::fontPixels(watermark, size, scale);
    const auto fitted = fittedMark(watermark, text, fontPixels, QSizeF(size.width, size.height));
    if (!fitted)
        return to;

    if (to.isNull())
        return std::nullopt;
    QImage result = to.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return std::nullopt;
    QPainter painter(&result);
    if (!painter.isActive())
        return std::nullopt;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    drawPlaced(painter, watermark, *fitted, to.size(), picture, offset);
    painter.end();
    return result;
}

void drawPlaced(QPainter& painter, const Watermark& watermark, const Mark& mark, QSize area,
                const std::optional<QRectF>& picture, Vector offset)
{
    std::optional<Shadow> shadowLook;
    if (watermark.effect == Watermark::Effect::shadow)
        shadowLook = shadow(watermark, mark.fontPixels);
    if (watermark.style == Watermark::Style::tiled)
        drawPattern(painter, watermark, mark, area, offset, shadowLook);
    else
        drawCorner(painter, watermark, mark, area, picture, offset, shadowLook);
}

} // namespace quillmere::WatermarkRenderer
