#include "app/editor/CanvasOverlays.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillmere::CanvasOverlays {

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

QString cropLabel(QSizeF cropPixels)
{
    return QStringLiteral("%1 \u00D7 %2")
        .arg(static_cast<long long>(std::trunc(cropPixels.width())))
        .arg(static_cast<long long>(std::trunc(cropPixels.height())));
}

void drawCrop(QPainter& painter, const QRectF& picture, const QRectF& crop, QSizeF cropPixels)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath dimmed;
    dimmed.setFillRule(Qt::OddEvenFill);
    dimmed.addRect(picture);
    dimmed.addRect(crop);
    painter.fillPath(dimmed, QColor(0, 0, 0, 140));

    QPainterPath thirds;
    for (int i = 1; i <= 2; ++i) {
        const double x = crop.left() + crop.width() * i / 3;
        const double y = crop.top() + crop.height() * i / 3;
        thirds.moveTo(x, crop.top());
        thirds.lineTo(x, crop.bottom());
        thirds.moveTo(crop.left(), y);
        thirds.lineTo(crop.right(), y);
    }
    painter.strokePath(thirds, QPen(withAlpha(Qt::white, 0.35), 0.5));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRect(crop);

    const double l = std::min({crop.width() / 3, crop.height() / 3, 18.0});
    QPainterPath brackets;
    const auto corner = [&](QPointF a, QPointF b, QPointF c) {
        brackets.moveTo(a);
        brackets.lineTo(b);
        brackets.lineTo(c);
    };
    corner({crop.left() + l, crop.top()}, crop.topLeft(), {crop.left(), crop.top() + l});
    corner({crop.right() - l, crop.top()}, crop.topRight(), {crop.right(), crop.top() + l});
    corner({crop.right() - l, crop.bottom()}, crop.bottomRight(), {crop.right(), crop.bottom() - l});
    corner({crop.left() + l, crop.bottom()}, crop.bottomLeft(), {crop.left(), crop.bottom() - l});
    painter.strokePath(brackets, QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));

    QFont font = painter.font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setStyleHint(QFont::SansSerif);
    const QString text = cropLabel(cropPixels);
    const QFontMetricsF metrics(font, painter.device());
    const double tw = metrics.horizontalAdvance(text);
    const double th = metrics.height();
    const double x = crop.center().x() - tw / 2 - 8;
    const double y = std::max(picture.top() + 4, crop.top() - th - 12);
    const QRectF capsule(x, y, tw + 16, th + 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::black, 0.7));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(x + 8, y + 3, tw, th), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

void drawTextLines(QPainter& painter, const QRectF& visible, const std::vector<QRectF>& lines, const QColor& accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(visible, Qt::IntersectClip);
    QPen pen(withAlpha(accent, 0.8), 1);
    pen.setDashPattern({3, 2});
    for (const QRectF& line : lines) {
        const QRectF box = line.adjusted(-3, -2, 3, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(accent, 0.08));
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
    }
    painter.restore();
}

void drawSelection(QPainter& painter, const QRectF& bounds, const std::vector<QPointF>& handles, const QColor& accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(accent, 1);
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds.adjusted(-5, -5, 5, 5));
    painter.setPen(QPen(accent, 1.5));
    painter.setBrush(Qt::white);
    for (const QPointF& h : handles)
        painter.drawEllipse(QRectF(h.x() - 5, h.y() - 5, 10, 10));
    painter.restore();
}

} // namespace quillmere::CanvasOverlays
