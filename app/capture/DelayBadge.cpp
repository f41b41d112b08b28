#include "app/capture/DelayBadge.h"

#include "platform/desktop/SystemFont.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillmere {

namespace {

constexpr double padding = 4;
constexpr double ringInset = 5;
constexpr double ringWidth = 3;
constexpr double numberPixels = 24;

double share(int seconds, int total)
{
    return std::clamp(double(seconds) / double(std::max(total, 1)), 0.0, 1.0);
}

} // namespace

DelayBadge::DelayBadge(int total, QWidget* parent)
    : QWidget(parent)
    , seconds_(total)
    , total_(total)
    , ring_(share(total, total))
{
    setAttribute(Qt::WA_TranslucentBackground);
    ringAnimation_.setEasingCurve(QEasingCurve::Linear);
    connect(&ringAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        ring_ = value.toDouble();
        update();
    });
}

void DelayBadge::setSeconds(int seconds, int animationMs)
{
    seconds_ = seconds;
    ringAnimation_.stop();
    ringAnimation_.setDuration(std::max(animationMs, 1));
    ringAnimation_.setStartValue(ring_);
    ringAnimation_.setEndValue(share(seconds, total_));
    ringAnimation_.start();
    update();
}

void DelayBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.72f));
    painter.drawEllipse(disc);

    // From the top, clockwise, as much as is left.
    const QRectF track = disc.adjusted(ringInset, ringInset, -ringInset, -ringInset);
    QPen pen(Qt::white, ringWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(track, 90 * 16, -int(ring_ * 360 * 16));

    QFont font = desktop::SystemFont::font(numberPixels, 0.4, this);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, QString::number(std::max(seconds_, 0)));
}

} // namespace quillmere
