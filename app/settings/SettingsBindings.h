#pragma once

#include "app/base/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include <initializer_list>
#include <utility>

class QLabel;

// Controls of the settings tabs kept in step with one preference each: the
// control writes the preference when the user changes it and follows the
// preference's own signal, so a change made elsewhere shows at once. The
// control stays; it is never made again.
namespace quillmere::SettingsBindings {

template <class Get, class Set, class Signal>
void bindToggle(QCheckBox* toggle, Preferences& preferences, Get get, Set set, Signal changed)
{
    toggle->setChecked((preferences.*get)());
    QObject::connect(toggle, &QCheckBox::toggled, toggle, [&preferences, set](bool on) { (preferences.*set)(on); });
    QObject::connect(&preferences, changed, toggle, [toggle](bool value) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(value);
    });
}

// Shows the choice whose data equals the value; none when no choice has it
// (the stored value stays until the user picks one).
inline void showChoice(QComboBox* picker, int value)
{
    const QSignalBlocker quiet(picker);
    picker->setCurrentIndex(picker->findData(value));
}

// A picker of whole numbers: each choice's data is the value it stores.
template <class Get, class Set, class Signal>
void bindChoice(QComboBox* picker, Preferences& preferences, Get get, Set set, Signal changed)
{
    showChoice(picker, (preferences.*get)());
    QObject::connect(picker, &QComboBox::activated, picker, [picker, &preferences, set](int row) {
        (preferences.*set)(picker->itemData(row).toInt());
    });
    QObject::connect(&preferences, changed, picker, [picker](int value) { showChoice(picker, value); });
}

// A row of a form: the title, then the controls side by side, centred
// vertically. The title labels the first control (see FormText::label).
QWidget* labelledRow(QWidget* parent, const QString& title, std::initializer_list<QWidget*> controls,
    QLabel** titleLabel = nullptr);

} // namespace quillmere::SettingsBindings
