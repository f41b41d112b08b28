#include "app/settings/SettingsTabs.h"

#include "app/settings/SettingsTabsAccessibility.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr int kSymbolPoints = 20;

} // namespace

SettingsTabs::SettingsTabs(QWidget* parent)
    : QWidget(parent)
    , row_(new SettingsTabRow(this))
    , bar_(new QHBoxLayout(row_))
    , group_(new QButtonGroup(this))
    , pages_(new QStackedWidget(this))
{
    installSettingsTabsAccessibility();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_->setContentsMargins(8, 6, 8, 4);
    bar_->setSpacing(2);
    bar_->addStretch(1);
    bar_->addStretch(1);
    layout->addWidget(row_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(pages_, 1);
    group_->setExclusive(true);
    // The checked tab, however it got checked: assistive tools select a tab
    // without clicking it.
    connect(group_, &QButtonGroup::idToggled, pages_, [this](int id, bool checked) {
        if (checked)
            pages_->setCurrentIndex(id);
    });
}

void SettingsTabs::addTab(QWidget* page, const QIcon& icon, const QString& title)
{
    auto* button = new SettingsTabButton(row_);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(icon);
    button->setIconSize(QSize(kSymbolPoints, kSymbolPoints));
    button->setText(title);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setAccessibleName(title);
    const int index = static_cast<int>(buttons_.size());
    group_->addButton(button, index);
    buttons_.push_back(button);
    // Between the two stretches, so the row stays centred.
    bar_->insertWidget(bar_->count() - 1, button);
    pages_->addWidget(page);
    if (index == 0)
        setCurrentIndex(0);
}

int SettingsTabs::count() const
{
    return pages_->count();
}

int SettingsTabs::currentIndex() const
{
    return pages_->currentIndex();
}

void SettingsTabs::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
    pages_->setCurrentIndex(index);
}

QWidget* SettingsTabs::widget(int index) const
{
    return pages_->widget(index);
}

QString SettingsTabs::tabText(int index) const
{
    return buttons_.at(static_cast<std::size_t>(index))->text();
}

QIcon SettingsTabs::tabIcon(int index) const
{
    return buttons_.at(static_cast<std::size_t>(index))->icon();
}

} // namespace quillmere
