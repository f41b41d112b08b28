#include "app/feedback/FeedbackBox.h"

#include <QPainter>
#include <QPainterPath>

namespace quillmere {

FeedbackBox::FeedbackBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void FeedbackBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    painter.fillPath(shape, palette().color(QPalette::Base));
    QColor outline = palette().color(QPalette::Text);
    outline.setAlphaF(0.1f);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(shape);
}

} // namespace quillmere
