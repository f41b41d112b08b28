#include "app/kit/Popover.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

Popover::Popover(QWidget* anchor, QWidget* content)
    : QFrame(anchor ? anchor->window() : nullptr, Qt::Popup)
    , anchor_(anchor)
    , content_(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content_);
}

void Popover::open()
{
    adjustSize();
    QPoint at;
    QRect screen;
    if (anchor_) {
        const QPoint bottom = anchor_->mapToGlobal(QPoint(anchor_->width() / 2, anchor_->height()));
        at = QPoint(bottom.x() - width() / 2, bottom.y() + 4);
        if (QScreen* on = anchor_->screen())
            screen = on->availableGeometry();
    }
    if (!screen.isEmpty()) {
        at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - width())));
        at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() - height())));
    }
    move(at);
    show();
}

void Popover::mousePressEvent(QMouseEvent* event)
{
    // The press that closes it from its own control must not reopen it.
    if (anchor_ && !rect().contains(event->position().toPoint())
        && anchor_->rect().contains(anchor_->mapFromGlobal(event->globalPosition().toPoint())))
        setAttribute(Qt::WA_NoMouseReplay);
    QFrame::mousePressEvent(event);
}

void Popover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    emit closed();
}

} // namespace quillmere
