#include "app/statusitem/MenuBarIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere::MenuBarIcon {

namespace {

constexpr double kPoints = 18;
// The design is 35 units to 2 points; its content spans x 118…394, y 118…398.
constexpr double kDesignScale = 2.0 / 35.0;
constexpr double kLeftInset = 1.1142857142857148;

QPainterPath frameBrackets()
{
    QPainterPath path;
    path.moveTo(118, 262);
    path.lineTo(118, 230);
    path.quadTo(118, 214, 134, 214);
    path.lineTo(166, 214);
    path.moveTo(346, 214);
    path.lineTo(378, 214);
    path.quadTo(394, 214, 394, 230);
    path.lineTo(394, 262);
    path.moveTo(118, 350);
    path.lineTo(118, 382);
    path.quadTo(118, 398, 134, 398);
    path.lineTo(166, 398);
    path.moveTo(394, 350);
    path.lineTo(394, 382);
    path.quadTo(394, 398, 378, 398);
    path.lineTo(346, 398);
    return path;
}

QPainterPath sparkle()
{
    QPainterPath path;
    path.moveTo(256, 240);
    path.cubicTo(260, 282, 280, 302, 322, 306);
    path.cubicTo(280, 310, 260, 330, 256, 372);
    path.cubicTo(252, 330, 232, 310, 190, 306);
    path.cubicTo(232, 302, 252, 282, 256, 240);
    path.closeSubpath();
    return path;
}

} // namespace

void draw(QPainter& painter, double unit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The design's y already grows downward, as the painter's does: the
    // clip sits at the top, the frame's 280 units span points 1 to 17.
    painter.translate(kLeftInset * unit, 1 * unit);
    painter.scale(unit * kDesignScale, unit * kDesignScale);
    painter.translate(-118, -118);

    const QColor ink(Qt::black);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(146, 118, 220, 48), 24, 24);
    painter.fillPath(clip, ink);

    QPen pen(ink, 27, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(frameBrackets(), pen);
    painter.fillPath(sparkle(), ink);
    painter.restore();
}

QPixmap image(double devicePixelRatio)
{
    const int pixels = static_cast<int>(std::ceil(kPoints * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter, 1);
    return pixmap;
}

} // namespace quillmere::MenuBarIcon
