#include "app/editor/WatermarkSlider.h"

#include "app/kit/ContinuousSlider.h"
#include "app/kit/FormStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillmere {

WatermarkSlider::WatermarkSlider(double lower, double upper, int width, std::function<void(double)> set,
                                 QWidget* parent)
    : QWidget(parent)
    , title_(FormStyle::caption(this))
    , slider_(new ContinuousSlider(lower, upper, this))
{
    QFont font = title_->font();
    font.setPointSizeF(11);
    title_->setFont(font);
    slider_->setFixedWidth(width);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(title_);
    row->addWidget(slider_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(slider_, &ContinuousSlider::moved, this, [set = std::move(set)](double value) { set(value); });
}

void WatermarkSlider::setTitle(const QString& title)
{
    title_->setText(title);
}

void WatermarkSlider::showValue(double value)
{
    slider_->showValue(value);
}

} // namespace quillmere
