#include "app/editor/TitledToggle.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace quillmere {

TitledToggle::TitledToggle(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Never narrower than its symbol, whatever the row's room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TitledToggle::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    updateGeometry();
    update();
}

QSize TitledToggle::sizeHint() const
{
    return compact_ ? minimumSizeHint() : QToolButton::sizeHint();
}

QSize TitledToggle::minimumSizeHint() const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, option.iconSize, this);
}

void TitledToggle::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (compact_ || width() < titledWidth())
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace quillmere
