#include "app/capture/LoupeReadout.h"

#include "app/kit/TabularFigures.h"
#include "platform/desktop/SystemFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quillmere::loupeReadout {

namespace {

constexpr double medium = 0.23;
// Below this the face stops being readable; no text the strip shows needs it.
constexpr int smallestPixels = 7;

double widthOn(const QFont& font, const QString& text, const QPaintDevice* device)
{
    return tabularFigures::width(device ? QFontMetricsF(font, device) : QFontMetricsF(font), text);
}

} // namespace

QString text(const std::optional<QString>& hex, qint64 x, qint64 y)
{
    return hex.value_or(QString()) + QStringLiteral("   %1, %2").arg(x).arg(y);
}

double room(double stripWidth)
{
    return stripWidth - textInset - endInset;
}

QFont font(const QString& text, double stripWidth, const QPaintDevice* device)
{
    // Faces are set in whole pixels (a fraction is rounded away): the first
    // size down from the full one that fits.
    QFont font;
    for (int pixels = int(fontPoints); pixels >= smallestPixels; --pixels) {
        font = desktop::SystemFont::font(pixels, medium, device);
        if (widthOn(font, text, device) <= room(stripWidth))
            break;
    }
    return font;
}

void draw(QPainter& painter, const QRectF& strip, const QString& text)
{
    painter.save();
    painter.setFont(font(text, strip.width(), painter.device()));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double baseline = strip.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    tabularFigures::draw(painter, QPointF(strip.left() + textInset, baseline), text);
    painter.restore();
}

} // namespace quillmere::loupeReadout
