#pragma once

#include "app/editor/WatermarkEdit.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QToolButton;

namespace quillmere {

class AnnotationModel;
class DeferredRefresh;
class Popover;
class Preferences;
class SegmentedControl;
class WatermarkLogoMenu;
class WatermarkPresetMenu;
class WatermarkSlider;
class WatermarkTextField;
class WatermarkVariableMenu;

// The watermark controls at the bottom of the editor. Every edit changes
// the editor's watermark and, at once, the saved preset of the same id.
class WatermarkBar : public QWidget {
    Q_OBJECT

public:
    WatermarkBar(AnnotationModel& model, Preferences& preferences, QWidget* parent = nullptr);

    // Applies one edit: to the watermark shown (else the selected preset),
    // shown in the editor, and stored in the preset with its id when there is one.
    void update(const WatermarkChange& change);

    WatermarkPresetMenu* presetMenu() const { return presets_; }
    SegmentedControl* styleSwitch() const { return style_; }
    WatermarkTextField* textField() const { return text_; }
    WatermarkVariableMenu* variableMenu() const { return variables_; }
    WatermarkLogoMenu* logoMenu() const { return logo_; }
    QToolButton* styleButton() const { return styleButton_; }
    QToolButton* layoutButton() const { return layoutButton_; }
    WatermarkSlider* textSize() const { return size_; }
    WatermarkSlider* opacity() const { return opacity_; }
    QComboBox* placement() const { return placement_; }
    // The open popovers, none while closed.
    Popover* stylePopover() const;
    Popover* layoutPopover() const;

private:
    void toggle(QPointer<Popover>& popover, QToolButton* anchor, bool style);
    void retitle();
    void refresh();

    AnnotationModel& model_;
    Preferences& preferences_;
    DeferredRefresh* later_;
    WatermarkPresetMenu* presets_;
    SegmentedControl* style_;
    WatermarkTextField* text_;
    WatermarkVariableMenu* variables_;
    WatermarkLogoMenu* logo_;
    QToolButton* styleButton_;
    QToolButton* layoutButton_;
    WatermarkSlider* size_;
    WatermarkSlider* opacity_;
    QComboBox* placement_;
    QPointer<Popover> stylePopover_;
    QPointer<Popover> layoutPopover_;
};

} // namespace quillmere
