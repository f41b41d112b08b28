#include "app/kit/CachedDrawing.h"

#include "app/kit/DecorativeEffects.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace quillmere {

void CachedDrawing::paint(QPainter& painter, QSizeF size, const QString& look, const std::function<void(QPainter&)>& draw)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (pixels.isEmpty())
        return;
    if (picture_.isNull() || picture_.size() != pixels || picture_.devicePixelRatio() != ratio || look != look_) {
        picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QPainter picture(&picture_);
        picture.setRenderHints(painter.renderHints());
        draw(picture);
        look_ = look;
    }
    effects::drawImageInBands(painter, QPointF(0, 0), picture_);
}

} // namespace quillmere
