#include "app/editor/FillSwatch.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {

constexpr double kContent = 20;
constexpr double kPadding = 2;
constexpr double kRing = 2;

} // namespace

FillSwatch::FillSwatch(PaintContent content, QWidget* parent)
    : QAbstractButton(parent), content_(std::move(content))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void FillSwatch::setRinged(bool ringed)
{
    if (ringed_ == ringed)
        return;
    ringed_ = ringed;
    update();
}

void FillSwatch::setContent(PaintContent content)
{
    content_ = std::move(content);
    update();
}

QSize FillSwatch::sizeHint() const
{
    const int side = int(kContent + 2 * kPadding + 2 * kRing);
    return {side, side};
}

void FillSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QRectF(rect()).center() - QPointF(kContent / 2, kContent / 2), QSizeF(kContent, kContent));
    QPainterPath tile;
    tile.addRoundedRect(area, 5, 5);

    QColor faint = palette().color(QPalette::WindowText);
    faint.setAlphaF(0.06f);
    painter.fillPath(tile, faint);
    if (content_) {
        painter.save();
        painter.setClipPath(tile);
        content_(painter, area);
        painter.restore();
    }
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.18f);
    painter.setPen(QPen(edge, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tile);

    if (ringed_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), kRing));
        const QRectF ring = area.adjusted(-kPadding - kRing / 2, -kPadding - kRing / 2, kPadding + kRing / 2,
                                          kPadding + kRing / 2);
        painter.drawRoundedRect(ring, 7, 7);
    }
}

} // namespace quillmere
