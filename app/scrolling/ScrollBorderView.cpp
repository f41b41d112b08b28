#include "app/scrolling/ScrollBorderView.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {

constexpr double inset = 2;
constexpr double radius = 4;
constexpr double lineWidth = 2;
// Drawn and gap lengths in points; Qt counts dashes in line widths.
constexpr double dash = 7;
constexpr double gap = 4;

QPainterPath ring(QSize size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset), radius, radius);
    return path;
}

QPen ringPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({dash / lineWidth, gap / lineWidth});
    pen.setDashOffset(0);
    return pen;
}

} // namespace

ScrollBorderView::ScrollBorderView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QBitmap ScrollBorderView::ringMask(QSize size)
{
    QBitmap mask(size);
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    // Half a point more on every side of each dash, so smoothed edges stay.
    constexpr double width = lineWidth + 1;
    QPen pen = ringPen(Qt::color1, width);
    pen.setDashPattern({(dash + 1) / width, (gap - 1) / width});
    pen.setDashOffset(0.5 / width);
    painter.setPen(pen);
    painter.drawPath(ring(size));
    return mask;
}

void ScrollBorderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ringPen(palette().color(QPalette::Highlight), lineWidth));
    painter.drawPath(ring(size()));
}

} // namespace quillmere
