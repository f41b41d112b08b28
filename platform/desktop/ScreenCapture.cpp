#include "platform/desktop/ScreenCapture.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveScreenCapture.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <ranges>

namespace quillmere::desktop {

ScreenCapture& ScreenCapture::shared()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().windowServer();
    static LiveScreenCapture live;
    return live;
}

ScreenCapture::OwnPicture ScreenCapture::ownWindowPicture(QWidget& window)
{
    return {window.grab().toImage(), QPointF(0, 0)};
}

QImage ScreenCapture::grabOwn(const Screen& screen, const Rect& rect)
{
    QImage picture(pixelSize(rect.size, screen.backingScale), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF topLeft = screens::toQt(rect).topLeft();
    const double sx = picture.width() / rect.size.width;
    const double sy = picture.height() / rect.size.height;
    const std::int64_t self = QCoreApplication::applicationPid();
    const std::vector<WindowInfo> list = windowList();
    // The list runs front to back: the last of ours is drawn first.
    for (const WindowInfo& info : std::views::reverse(list)) {
        if (!info.ownerPid || *info.ownerPid != self)
            continue;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget->internalWinId() != info.number)
                continue;
            const OwnPicture own = ownWindowPicture(*widget);
            const QPointF at = QPointF(widget->geometry().topLeft()) - own.contentAt - topLeft;
            const double ratio = own.image.devicePixelRatio() > 0 ? own.image.devicePixelRatio() : 1;
            const QRectF target(at.x() * sx, at.y() * sy, own.image.width() / ratio * sx, own.image.height() / ratio * sy);
            painter.setOpacity(widget->windowOpacity());
            painter.drawImage(target, own.image);
        }
    }
    return picture;
}

std::vector<WindowInfo> pickableWindows(std::span<const WindowInfo> list, std::int64_t ownPid)
{
    constexpr double smallestSide = 40;
    constexpr double faintestAlpha = 0.05;
    std::vector<WindowInfo> pickable;
    for (const WindowInfo& window : list) {
        if (window.layer != 0)
            continue;
        if (window.ownerPid && *window.ownerPid == ownPid)
            continue;
        if (window.bounds.size.width < smallestSide || window.bounds.size.height < smallestSide)
            continue;
        if (window.alpha && *window.alpha < faintestAlpha)
            continue;
        pickable.push_back(window);
    }
    return pickable;
}

QSize pixelSize(const Size& points, double scale)
{
    return {static_cast<int>(std::lround(points.width * scale)), static_cast<int>(std::lround(points.height * scale))};
}

} // namespace quillmere::desktop
