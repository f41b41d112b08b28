#pragma once

#include "app/editor/WatermarkForm.h"

#include <array>

class QLabel;
class QPushButton;

namespace quillmere {

class ContinuousSlider;
class PositionCell;

// Where a watermark sits: for a corner mark the nine places and the
// margin, for a pattern its angle, density and row spacing; and, while
// the user has dragged it away, a way back to its place. Edits go through
// `update`; only the drag offset is written to the model directly.
class WatermarkLayoutForm : public WatermarkForm {
    Q_OBJECT

public:
    WatermarkLayoutForm(AnnotationModel& model, WatermarkUpdate update, Preferences& preferences,
                        QWidget* parent = nullptr);

    QWidget* cornerControls() const { return corner_; }
    QWidget* patternControls() const { return pattern_; }
    const std::array<PositionCell*, 9>& cells() const { return cells_; }
    QLabel* positionTitle() const { return positionTitle_; }
    ContinuousSlider* margin() const { return margin_; }
    ContinuousSlider* angle() const { return angle_; }
    QLabel* angleText() const { return angleText_; }
    ContinuousSlider* density() const { return density_; }
    ContinuousSlider* spacing() const { return spacing_; }
    QPushButton* resetButton() const { return reset_; }

private:
    QWidget* labelled(QWidget* parent, QLabel*& title, ContinuousSlider* slider, QLabel* value = nullptr);
    void retitle() override;
    void refresh() override;

    QWidget* corner_;
    QWidget* pattern_;
    std::array<PositionCell*, 9> cells_{};
    QLabel* positionTitle_;
    QLabel* marginTitle_ = nullptr;
    QLabel* angleTitle_ = nullptr;
    QLabel* densityTitle_ = nullptr;
    QLabel* spacingTitle_ = nullptr;
    ContinuousSlider* margin_;
    ContinuousSlider* angle_;
    QLabel* angleText_;
    ContinuousSlider* density_;
    ContinuousSlider* spacing_;
    QLabel* cornerNote_;
    QLabel* patternNote_;
    QPushButton* reset_;
};

} // namespace quillmere
