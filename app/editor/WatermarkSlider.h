#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace quillmere {

class ContinuousSlider;

// A small titled slider without a number: the title, then the slider.
class WatermarkSlider : public QWidget {
    Q_OBJECT

public:
    // `width` is the slider's alone; `set` gets every value the user moves to.
    WatermarkSlider(double lower, double upper, int width, std::function<void(double)> set, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void showValue(double value);

    QLabel* title() const { return title_; }
    ContinuousSlider* slider() const { return slider_; }

private:
    QLabel* title_;
    ContinuousSlider* slider_;
};

} // namespace quillmere
