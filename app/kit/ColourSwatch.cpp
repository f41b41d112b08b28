#include "app/kit/ColourSwatch.h"

#include "app/base/L.h"
#include "app/kit/RgbColour.h"

#include <QColorDialog>
#include <QPainter>

namespace quillmere {

namespace {

constexpr double kCircle = 15;
constexpr double kPadding = 2;
constexpr double kRing = 2;

} // namespace

ColourSwatch::ColourSwatch(std::uint32_t value, QWidget* parent)
    : QAbstractButton(parent)
    , value_(value)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ColourSwatch::setRinged(bool ringed)
{
    if (ringed_ == ringed)
        return;
    ringed_ = ringed;
    update();
}

QSize ColourSwatch::sizeHint() const
{
    const int side = static_cast<int>(kCircle + 2 * kPadding + 2 * kRing);
    return {side, side};
}

void ColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (ringed_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), kRing));
        painter.setBrush(Qt::NoBrush);
        const double radius = kCircle / 2 + kPadding + kRing / 2;
        painter.drawEllipse(centre, radius, radius);
    }
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.25f);
    painter.setPen(QPen(edge, 0.5));
    painter.setBrush(RgbColour::colour(value_));
    painter.drawEllipse(centre, kCircle / 2, kCircle / 2);
}

ColourWell::ColourWell(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &ColourWell::choose);
}

void ColourWell::setColour(std::uint32_t value)
{
    value_ = value;
    update();
}

QSize ColourWell::sizeHint() const
{
    return {38, 22};
}

void ColourWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(outer, 5, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RgbColour::colour(value_));
    painter.drawRoundedRect(outer.adjusted(4, 4, -4, -4), 3, 3);
}

void ColourWell::choose()
{
    const QColor chosen = QColorDialog::getColor(RgbColour::colour(value_), this, L("Colour"));
    // Cancelled, or a colour without an sRGB form: the colour stays.
    if (const auto value = RgbColour::value(chosen))
        emit picked(*value);
}

} // namespace quillmere
