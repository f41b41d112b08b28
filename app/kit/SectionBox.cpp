#include "app/kit/SectionBox.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

SectionBox::SectionBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(10, 10, 10, 10);
}

void SectionBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.05f);
    painter.fillPath(shape, fill);
}

} // namespace quillmere
