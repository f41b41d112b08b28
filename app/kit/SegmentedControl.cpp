#include "app/kit/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace quillmere {

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , group_(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::chosen);
}

QAbstractButton* SegmentedControl::addSegment(const QString& title, const QIcon& icon, int value)
{
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setText(title);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    group_->addButton(button, value);
    layout()->addWidget(button);
    segments_[value] = button;
    return button;
}

QAbstractButton* SegmentedControl::segment(int value) const
{
    const auto found = segments_.find(value);
    return found == segments_.end() ? nullptr : found->second;
}

void SegmentedControl::setSelected(int value)
{
    if (QAbstractButton* button = segment(value)) {
        button->setChecked(true);
        return;
    }
    // An unknown value leaves every segment unmarked.
    group_->setExclusive(false);
    for (const auto& [_, button] : segments_)
        button->setChecked(false);
    group_->setExclusive(true);
}

int SegmentedControl::selected() const
{
    return group_->checkedId();
}

} // namespace quillmere
