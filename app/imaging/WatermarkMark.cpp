#include "app/imaging/WatermarkLogos.h"
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/WatermarkGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quillmere::WatermarkRenderer {

namespace {

// Glyphs are laid out and outlined at this many pixels and then scaled:
// font engines round sizes to whole pixels, which would make a mark's
// width jump as its size moves, while outlines scale exactly.
constexpr int kReferencePixels = 256;

// A large logo drawn small is reduced with averaging first; a plain
// filtered draw would let it sparkle.
QImage logoFor(const QImage& logo, const QRectF& target, const QTransform& transform)
{
    const QRectF onDevice = transform.mapRect(target);
    const QSize wanted(std::max(1, static_cast<int>(std::ceil(onDevice.width()))),
                       std::max(1, static_cast<int>(std::ceil(onDevice.height()))));
    if (logo.width() <= 2 * wanted.width() && logo.height() <= 2 * wanted.height())
        return logo;
    return logo.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSizeF Mark::size() const
{
    const double gapWidth = logo && !lines.empty() ? gap : 0;
    return {textSize.width() + logoSize.width() + gapWidth, std::max(textSize.height(), double(logoSize.height()))};
}

std::optional<Mark> mark(const Watermark& watermark, const std::string& text, double fontPixels)
{
    std::optional<QImage> logo;
    if (watermark.logo)
        logo = WatermarkLogos::image(*watermark.logo);
    const QStringList lines = text.empty() ? QStringList() : QString::fromStdString(text).split(QLatin1Char('\n'));
    if (!logo && lines.isEmpty())
        return std::nullopt;

    Mark result;
    result.attributes = textAttributes(watermark, font(watermark.font, watermark.weight, fontPixels));
    QFont reference = result.attributes.font;
    reference.setPixelSize(kReferencePixels);
    reference.setLetterSpacing(QFont::AbsoluteSpacing, 0.01 * kReferencePixels);
    const double scale = fontPixels / kReferencePixels;
    const QTransform toSize = QTransform::fromScale(scale, scale);
    const QFontMetricsF metrics(reference);
    result.fontPixels = fontPixels;
    result.ascent = metrics.ascent() * scale;
    result.descent = metrics.descent() * scale;
    const double lineBox = result.ascent + result.descent;
    result.lineHeight = std::ceil(1.18 * lineBox);

    double widest = 0;
    for (const QString& line : lines) {
        QPainterPath outline;
        outline.addText(QPointF(0, 0), reference, line);
        result.lines.push_back(toSize.map(outline));
        result.lineWidths.push_back(metrics.horizontalAdvance(line) * scale);
        widest = std::max(widest, result.lineWidths.back());
    }
    if (!lines.isEmpty())
        result.textSize = QSizeF(std::ceil(widest), (lines.size() - 1) * result.lineHeight + lineBox);

    result.logo = logo;
    if (logo && logo->width() >= 1 && logo->height() >= 1) {
        double height = std::max(lineBox, 1.0) * std::clamp(watermark.logoSize, 0.5, 4.0);
        if (lines.isEmpty())
            height *= 1.6;
        const double width = logo->width() * height / logo->height();
        result.logoSize = QSize(static_cast<int>(std::round(width)), static_cast<int>(std::round(height)));
    }
    result.gap = std::round(0.45 * fontPixels);
    result.alignment = watermark.style == Watermark::Style::tiled ? 1 : Watermark::column(watermark.position);
    return result;
}

std::optional<Mark> fittedMark(const Watermark& watermark, const std::string& text, double fontPixels,
                               QSizeF picture)
{
    auto first = mark(watermark, text, fontPixels);
    if (!first)
        return std::nullopt;
    const QSizeF block = first->size();
    const double factor = WatermarkGeometry::fitting({block.width(), block.height()}, {picture.width(), picture.height()});
    if (factor < 0.999)
        return mark(watermark, text, fontPixels * factor);
    return first;
}

void drawMark(const Mark& mark, QPointF at, QPainter& painter, double logoOpacity)
{
    const double blockHeight = mark.size().height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (mark.logo && !mark.logoSize.isEmpty()) {
        const QRectF target(at.x(), at.y() + (blockHeight - mark.logoSize.height()) / 2, mark.logoSize.width(),
                            mark.logoSize.height());
        painter.save();
        painter.setOpacity(painter.opacity() * std::clamp(logoOpacity, 0.05, 1.0));
        painter.drawImage(target, logoFor(*mark.logo, target, painter.worldTransform()));
        painter.restore();
    }

    const double textLeft = at.x() + mark.logoSize.width() + (mark.logo ? mark.gap : 0);
    const double textTop = at.y() + (blockHeight - mark.textSize.height()) / 2 + mark.ascent;
    const TextAttributes& look = mark.attributes;
    const QPen outline(look.strokeColor, look.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (std::size_t i = 0; i < mark.lines.size(); ++i) {
        const double spare = mark.textSize.width() - mark.lineWidths[i];
        const double shift = mark.alignment == 1 ? spare / 2 : mark.alignment == 2 ? spare : 0;
        painter.save();
        painter.translate(textLeft + shift, textTop + static_cast<double>(i) * mark.lineHeight);
        painter.fillPath(mark.lines[i], look.color);
        if (look.strokeWidth > 0)
            painter.strokePath(mark.lines[i], outline);
        painter.restore();
    }
    painter.restore();
}

Shadow shadow(const Watermark& watermark, double fontPixels)
{
    QColor color(Qt::black);
    color.setAlphaF(static_cast<float>(std::clamp(0.3 + 0.25 * std::min(watermark.opacity, 1.0), 0.0, 1.0)));
    return {std::max(0.045 * fontPixels, 0.5), std::max(0.16 * fontPixels, 1.0), color};
}

} // namespace quillmere::WatermarkRenderer
