#include "app/kit/CachedDrawing.h"

#include "app/kit/DecorativeEffects.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace quillmere {

void CachedDrawing::paint(QPainter& painter, QSizeF size, const QString& look, const std::function<void(QPainter&)>& draw)
{
    paint(painter, QRectF(QPointF(), size), look, draw);
}

void CachedDrawing::paint(QPainter& painter, const QRectF& area, const QString& look,
                          const std::function<void(QPainter&)>& draw, Thread thread)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF origin(std::floor(area.left() * ratio) / ratio, std::floor(area.top() * ratio) / ratio);
    // A pixel more than the area: an edge drawn on its border reaches past it.
    const QSize pixels(int(std::ceil((area.right() - origin.x()) * ratio)) + 1,
                       int(std::ceil((area.bottom() - origin.y()) * ratio)) + 1);
    if (area.isEmpty())
        return;
    if (picture_.isNull() || picture_.size() != pixels || picture_.devicePixelRatio() != ratio || origin != origin_
        || look != look_) {
        if (picture_.size() != pixels || picture_.devicePixelRatio() != ratio) {
            picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(ratio);
        }
        const QPainter::RenderHints hints = painter.renderHints();
        const auto drawPicture = [&] {
            picture_.fill(Qt::transparent);
            QPainter picture(&picture_);
            picture.setRenderHints(hints);
            picture.translate(-origin);
            draw(picture);
        };
        if (thread == Thread::pool)
            effects::drawInOnePiece(drawPicture);
        else
            drawPicture();
        origin_ = origin;
        look_ = look;
    }
    effects::drawImageInBands(painter, origin, picture_);
}

QString CachedDrawing::look(std::span<const double> figures)
{
    QString look;
    for (const double figure : figures)
        look += QString::number(figure, 'g', 17) + QChar(1);
    return look;
}

} // namespace quillmere
