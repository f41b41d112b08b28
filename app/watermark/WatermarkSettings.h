#pragma once

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quillmere {

class DeferredRefresh;
class Preferences;
struct Watermark;
class WatermarkPreview;
struct Uuid;

// The watermark part of the settings: the automatic watermark with its
// preset, pinned screenshots, the name "{user}" shows and a preview; and
// the saved presets as a list to reorder, duplicate, rename, delete and
// add to. Every control writes its setting at once; it keeps nothing of
// its own.
class WatermarkSettings : public QWidget {
    Q_OBJECT

public:
    explicit WatermarkSettings(Preferences& preferences, QWidget* parent = nullptr);

    QCheckBox* alwaysSwitch() const { return always_; }
    QComboBox* presetPicker() const { return picker_; }
    QCheckBox* pinsSwitch() const { return pins_; }
    QLineEdit* nameField() const { return name_; }
    WatermarkPreview* preview() const { return preview_; }
    // One per preset, in list order.
    const std::vector<QWidget*>& presetRows() const { return rows_; }
    QPushButton* newPresetButton() const { return newPreset_; }
    QLabel* counter() const { return counter_; }

private:
    QWidget* presetRow(const Watermark& preset, int index, bool automatic);
    void deletePreset(const Uuid& id);
    void retitle();
    void refresh();

    Preferences& preferences_;
    DeferredRefresh* later_;
    QLabel* firstHeader_;
    QLabel* secondHeader_;
    QLabel* footer_;
    QCheckBox* always_;
    QLabel* pickerTitle_;
    QComboBox* picker_;
    QCheckBox* pins_;
    QLabel* nameTitle_;
    QLineEdit* name_;
    WatermarkPreview* preview_;
    QVBoxLayout* rowsLayout_;
    std::vector<QWidget*> rows_;
    QPushButton* newPreset_;
    QLabel* counter_;
};

} // namespace quillmere
