#pragma once

#include "core/capture/Backdrop.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;

namespace quillmere {

class AnnotationModel;
class ColourWell;
class ContinuousSlider;
class FillSwatch;
class Preferences;

// The editor's background row: fills, padding, corners, shadow and shape.
// Every change goes to the open editor and becomes the background later
// captures start from.
class BackdropBar final : public QWidget {
    Q_OBJECT

public:
    BackdropBar(AnnotationModel& model, Preferences& preferences, QWidget* parent = nullptr);

    // The editor's background, else the saved one.
    Backdrop backdrop() const;

    // Replaces one part of the background, keeping the rest.
    void change(const std::function<void(Backdrop&)>& edit);

    struct Swatch {
        Backdrop::Fill fill;
        FillSwatch* button;
    };
    const std::vector<Swatch>& swatches() const { return swatches_; }
    ColourWell* solidWell() const { return solid_; }
    ContinuousSlider* padding() const { return padding_; }
    ContinuousSlider* corners() const { return corners_; }
    ContinuousSlider* shadow() const { return shadow_; }
    QComboBox* shape() const { return shape_; }

private:
    FillSwatch* addSwatch(const Backdrop::Fill& fill, const char* help, std::function<void(QPainter&, const QRectF&)> content);
    ContinuousSlider* addSlider(const char* title, Backdrop::Range range, std::function<void(Backdrop&, double)> set);
    void retitle();
    void refresh();

    AnnotationModel& model_;
    Preferences& preferences_;
    std::vector<Swatch> swatches_;
    std::vector<std::pair<QWidget*, const char*>> helps_;
    std::vector<std::pair<QLabel*, const char*>> titles_;
    ColourWell* solid_ = nullptr;
    ContinuousSlider* padding_ = nullptr;
    ContinuousSlider* corners_ = nullptr;
    ContinuousSlider* shadow_ = nullptr;
    QComboBox* shape_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QHBoxLayout* group_ = nullptr;
};

} // namespace quillmere
