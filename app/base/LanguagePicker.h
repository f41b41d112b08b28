#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace quillmere {

class Preferences;

// "Language" with one row per interface language; choosing a row sets the
// language preference, which switches the interface at once.
class LanguagePicker : public QWidget {
    Q_OBJECT

public:
    explicit LanguagePicker(Preferences& preferences, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return combo_; }

private:
    void retitle();
    void showSelection();

    Preferences& preferences_;
    QLabel* label_;
    QComboBox* combo_;
};

} // namespace quillmere
