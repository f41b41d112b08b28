#pragma once

#include "app/editor/WatermarkForm.h"

#include <vector>

class QComboBox;
class QFrame;
class QLabel;

namespace quillmere {

class ColourSwatch;
class ColourWell;
class ContinuousSlider;
class SegmentedControl;

// How the words of a watermark look: typeface, weight, colour and effect,
// and the logo's size and opacity when there is a logo. It reads the
// editor's watermark (else the selected preset) and hands every edit to
// `update`; it keeps nothing of its own.
class WatermarkStyleForm : public WatermarkForm {
    Q_OBJECT

public:
    WatermarkStyleForm(AnnotationModel& model, WatermarkUpdate update, Preferences& preferences,
                       QWidget* parent = nullptr);

    QComboBox* fontMenu() const { return font_; }
    QComboBox* weightMenu() const { return weight_; }
    const std::vector<ColourSwatch*>& swatches() const { return swatches_; }
    ColourWell* well() const { return well_; }
    SegmentedControl* effect() const { return effect_; }
    ContinuousSlider* logoSize() const { return logoSize_; }
    ContinuousSlider* logoOpacity() const { return logoOpacity_; }
    // The divider and the two logo rows.
    QWidget* logoRows() const { return logoRows_; }

private:
    QWidget* row(QLabel*& title, QWidget* control);
    void fillFontMenu();
    void retitle() override;
    void refresh() override;

    QLabel* fontTitle_ = nullptr;
    QLabel* weightTitle_ = nullptr;
    QLabel* colourTitle_ = nullptr;
    QLabel* effectTitle_ = nullptr;
    QLabel* logoSizeTitle_ = nullptr;
    QLabel* logoOpacityTitle_ = nullptr;
    QComboBox* font_;
    QComboBox* weight_;
    std::vector<ColourSwatch*> swatches_;
    ColourWell* well_;
    SegmentedControl* effect_;
    QLabel* note_;
    QWidget* logoRows_;
    ContinuousSlider* logoSize_;
    ContinuousSlider* logoOpacity_;
};

} // namespace quillmere
