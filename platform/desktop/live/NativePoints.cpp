#include "platform/desktop/live/NativePoints.h"

#include "platform/desktop/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quillmere::desktop::live {

namespace {

QRect nativeGeometry(const QScreen& screen)
{
    const QRect logical = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return {logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))};
}

} // namespace

QPoint nativeFromPoint(Point point)
{
    const QPointF logical = screens::toQt(point);
    QScreen* screen = QGuiApplication::screenAt(logical.toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return logical.toPoint();
    const QPointF origin = screen->geometry().topLeft();
    const QPointF native = origin + (logical - origin) * screen->devicePixelRatio();
    return {static_cast<int>(std::floor(native.x())), static_cast<int>(std::floor(native.y()))};
}

Point pointFromNative(QPoint pixel)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (!nativeGeometry(*screen).contains(pixel))
            continue;
        const QPointF origin = screen->geometry().topLeft();
        return screens::fromQt(origin + (QPointF(pixel) - origin) / screen->devicePixelRatio());
    }
    return screens::fromQt(QPointF(pixel));
}

} // namespace quillmere::desktop::live
