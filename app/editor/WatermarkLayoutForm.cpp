#include "app/editor/WatermarkLayoutForm.h"

#include "app/base/L.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/PositionCell.h"
#include "app/kit/ContinuousSlider.h"
#include "app/kit/FormStyle.h"
#include "app/watermark/WatermarkActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace quillmere {

WatermarkLayoutForm::WatermarkLayoutForm(AnnotationModel& model, WatermarkUpdate update, Preferences& preferences,
                                         QWidget* parent)
    : WatermarkForm(model, std::move(update), preferences, parent)
    , corner_(new QWidget(this))
    , pattern_(new QWidget(this))
    , positionTitle_(new QLabel(corner_))
    , margin_(new ContinuousSlider(Watermark::marginRange.lower, Watermark::marginRange.upper, this))
    , angle_(new ContinuousSlider(Watermark::angleRange.lower, Watermark::angleRange.upper, this))
    , angleText_(FormStyle::caption(this))
    , density_(new ContinuousSlider(0, 1, this))
    , spacing_(new ContinuousSlider(0, 1, this))
    , cornerNote_(FormStyle::note(corner_))
    , patternNote_(FormStyle::note(pattern_))
    , reset_(new QPushButton(this))
{
    setFixedWidth(300);

    // Corner: the grid of places beside the place's name and the margin.
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    for (int raw = 0; raw < 9; ++raw) {
        const auto position = static_cast<Watermark::Position>(raw);
        auto* cell = new PositionCell(position, corner_);
        cells_[static_cast<std::size_t>(raw)] = cell;
        grid->addWidget(cell, raw / 3, raw % 3);
        // Also the place already chosen: that only takes the drag back.
        connect(cell, &QAbstractButton::clicked, this, [this, position] {
            edit([position](Watermark& w) { w.position = position; });
            this->model().setWatermarkOffset({});
        });
    }
    QFont titleFont = positionTitle_->font();
    titleFont.setPointSizeF(12);
    titleFont.setWeight(QFont::DemiBold);
    positionTitle_->setFont(titleFont);
    auto* beside = new QVBoxLayout;
    beside->setSpacing(8);
    beside->addWidget(positionTitle_);
    beside->addWidget(labelled(corner_, marginTitle_, margin_));
    beside->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addLayout(grid);
    top->addLayout(beside, 1);
    auto* cornerLayout = new QVBoxLayout(corner_);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    cornerLayout->setSpacing(12);
    cornerLayout->addLayout(top);
    cornerLayout->addWidget(cornerNote_);

    // Pattern: angle, density and row spacing.
    QFont digits = angleText_->font();
    digits.setPointSizeF(11);
    digits.setStyleHint(QFont::Monospace);
    angleText_->setFont(digits);
    angleText_->setFixedWidth(34);
    angleText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* patternLayout = new QVBoxLayout(pattern_);
    patternLayout->setContentsMargins(0, 0, 0, 0);
    patternLayout->setSpacing(12);
    patternLayout->addWidget(labelled(pattern_, angleTitle_, angle_, angleText_));
    patternLayout->addWidget(labelled(pattern_, densityTitle_, density_));
    patternLayout->addWidget(labelled(pattern_, spacingTitle_, spacing_));
    patternLayout->addWidget(patternNote_);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(14, 14, 14, 14);
    form->setSpacing(12);
    form->addWidget(corner_);
    form->addWidget(pattern_);
    form->addWidget(reset_, 0, Qt::AlignLeft);

    connect(margin_, &ContinuousSlider::moved, this, [this](double value) { edit([value](Watermark& w) { w.margin = value; }); });
    // Edits here always store whole degrees.
    connect(angle_, &ContinuousSlider::moved, this,
            [this](double value) { edit([value](Watermark& w) { w.angle = std::round(value); }); });
    connect(density_, &ContinuousSlider::moved, this, [this](double value) { edit([value](Watermark& w) { w.density = value; }); });
    connect(spacing_, &ContinuousSlider::moved, this, [this](double value) { edit([value](Watermark& w) { w.spacing = value; }); });
    connect(reset_, &QPushButton::clicked, this, [this] { this->model().setWatermarkOffset({}); });
    follow();
}

QWidget* WatermarkLayoutForm::labelled(QWidget* parent, QLabel*& title, ContinuousSlider* slider, QLabel* value)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    title = FormStyle::rowLabel(line);
    slider->setParent(line);
    layout->addWidget(title);
    layout->addWidget(slider, 1);
    if (value) {
        value->setParent(line);
        layout->addWidget(value);
    }
    return line;
}

void WatermarkLayoutForm::retitle()
{
    marginTitle_->setText(L("Margin"));
    angleTitle_->setText(L("Angle"));
    densityTitle_->setText(L("Density"));
    spacingTitle_->setText(L("Row spacing"));
    cornerNote_->setText(L("Or drag it on the picture with the Select tool (V); it settles in the nearest place."));
    patternNote_->setText(L("Drag the pattern with the Select tool (V) to move it off something important."));
    reset_->setText(L("Reset Position"));
    FormStyle::alignRowLabels({marginTitle_});
    FormStyle::alignRowLabels({angleTitle_, densityTitle_, spacingTitle_});
    for (PositionCell* cell : cells_) {
        cell->setToolTip(WatermarkActions::title(cell->position()));
        cell->setAccessibleName(WatermarkActions::title(cell->position()));
    }
}

void WatermarkLayoutForm::refresh()
{
    const Watermark watermark = this->watermark();
    const bool corner = watermark.style == Watermark::Style::corner;
    corner_->setVisible(corner);
    pattern_->setVisible(!corner);

    for (PositionCell* cell : cells_)
        cell->setChecked(cell->position() == watermark.position);
    positionTitle_->setText(WatermarkActions::title(watermark.position));
    margin_->showValue(watermark.margin);
    angle_->showValue(watermark.angle);
    // Shown in whole degrees, halves away from zero; stored as it is until moved.
    angleText_->setText(QString::number(static_cast<long long>(std::round(watermark.angle))) + QChar(0x00B0));
    density_->showValue(watermark.density);
    spacing_->showValue(watermark.spacing);

    const Vector offset = this->model().watermarkOffset();
    reset_->setVisible(offset.dx != 0 || offset.dy != 0);
}

} // namespace quillmere
