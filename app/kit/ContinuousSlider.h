#pragma once

#include <QSlider>

namespace quillmere {

// A horizontal slider over a real range without steps: its thousand
// positions map onto the range, the ends onto its exact bounds.
class ContinuousSlider : public QSlider {
    Q_OBJECT

public:
    ContinuousSlider(double lower, double upper, QWidget* parent = nullptr);

    double value() const;
    // Shows a value (clamped to the range) without announcing it.
    void showValue(double value);

    double lower() const { return lower_; }
    double upper() const { return upper_; }

signals:
    // Only what the user moves.
    void moved(double value);

private:
    static constexpr int kPositions = 1000;

    double lower_;
    double upper_;
};

} // namespace quillmere
