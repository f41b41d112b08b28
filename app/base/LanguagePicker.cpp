#include "app/base/LanguagePicker.h"

#include "app/base/AppLanguage.h"
#include "app/base/L.h"
#include "app/base/Preferences.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace quillmere {

LanguagePicker::LanguagePicker(Preferences& preferences, QWidget* parent)
    : QWidget(parent)
    , preferences_(preferences)
    , label_(new QLabel(this))
    , combo_(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(combo_, 1);
    label_->setBuddy(combo_);
    for (const auto language : AppLanguage::allCases)
        combo_->addItem(QString(), QString::fromUtf8(AppLanguage(language).rawValue().data()));
    retitle();
    showSelection();

    connect(combo_, &QComboBox::activated, this, [this](int row) {
        preferences_.setLanguage(combo_->itemData(row).toString());
    });
    // The preference's own signal carries the new value before it is stored;
    // show the settled state on the next turn.
    connect(&preferences_, &Preferences::languageChanged, this, [this] {
        QMetaObject::invokeMethod(this, [this] { showSelection(); retitle(); }, Qt::QueuedConnection);
    });
}

void LanguagePicker::retitle()
{
    label_->setText(L("Language"));
    for (int row = 0; row < combo_->count(); ++row)
        combo_->setItemText(row, AppLanguage(AppLanguage::allCases[static_cast<std::size_t>(row)]).title());
}

void LanguagePicker::showSelection()
{
    const QSignalBlocker quiet(combo_);
    // A stored code that is no language of ours shows no selection.
    combo_->setCurrentIndex(combo_->findData(preferences_.language()));
}

} // namespace quillmere
