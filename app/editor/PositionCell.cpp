#include "app/editor/PositionCell.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

namespace {

constexpr QSizeF kBar{12, 3.5};
constexpr double kInset = 4;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace

PositionCell::PositionCell(Watermark::Position position, QWidget* parent)
    : QAbstractButton(parent)
    , position_(position)
{
    // Checked is the selected place, which assistive tools read as such.
    setCheckable(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QSize PositionCell::sizeHint() const
{
    return {34, 24};
}

void PositionCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor text = palette().color(QPalette::WindowText);
    const bool selected = isChecked();

    const QRectF tile = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setBrush(selected ? withAlpha(accent, 0.18) : withAlpha(text, 0.05));
    painter.setPen(selected ? QPen(accent, 1.5) : QPen(withAlpha(text, 0.15), 0.5));
    painter.drawRoundedRect(tile, 4, 4);

    const int column = Watermark::column(position_);
    const int row = Watermark::row(position_);
    const double x = column == 0 ? kInset : column == 1 ? (width() - kBar.width()) / 2 : width() - kInset - kBar.width();
    const double y = row == 0 ? kInset : row == 1 ? (height() - kBar.height()) / 2 : height() - kInset - kBar.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? accent : withAlpha(text, 0.55 * 0.6));
    const QRectF bar(QPointF(x, y), kBar);
    painter.drawRoundedRect(bar, kBar.height() / 2, kBar.height() / 2);
}

} // namespace quillmere
