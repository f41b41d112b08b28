#include "app/kit/ContinuousSlider.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace quillmere {

ContinuousSlider::ContinuousSlider(double lower, double upper, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
    , lower_(lower)
    , upper_(upper)
{
    setRange(0, kPositions);
    setSingleStep(10);
    setPageStep(100);
    connect(this, &QSlider::valueChanged, this, [this] { emit moved(value()); });
}

double ContinuousSlider::value() const
{
    const int position = QSlider::value();
    if (position <= 0)
        return lower_;
    if (position >= kPositions)
        return upper_;
    return lower_ + (upper_ - lower_) * position / kPositions;
}

void ContinuousSlider::showValue(double value)
{
    const QSignalBlocker quiet(this);
    const double share = upper_ > lower_ ? (std::clamp(value, lower_, upper_) - lower_) / (upper_ - lower_) : 0;
    setValue(static_cast<int>(std::lround(share * kPositions)));
}

} // namespace quillmere
