#include "app/editor/WatermarkStyleForm.h"

#include "app/base/L.h"
#include "app/imaging/WatermarkRenderer.h"
#include "app/kit/ColourSwatch.h"
#include "app/kit/ContinuousSlider.h"
#include "app/kit/FormStyle.h"
#include "app/kit/SegmentedControl.h"
#include "app/watermark/WatermarkActions.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr std::array kWeights = {Watermark::Weight::light,    Watermark::Weight::regular, Watermark::Weight::medium,
                                 Watermark::Weight::semibold, Watermark::Weight::bold,    Watermark::Weight::heavy};

} // namespace

WatermarkStyleForm::WatermarkStyleForm(AnnotationModel& model, WatermarkUpdate update, Preferences& preferences,
                                       QWidget* parent)
    : WatermarkForm(model, std::move(update), preferences, parent)
    , font_(new QComboBox(this))
    , weight_(new QComboBox(this))
    , well_(new ColourWell(this))
    , effect_(new SegmentedControl(this))
    , note_(FormStyle::note(this))
    , logoRows_(new QWidget(this))
    , logoSize_(new ContinuousSlider(Watermark::logoSizeRange.lower, Watermark::logoSizeRange.upper, this))
    , logoOpacity_(new ContinuousSlider(Watermark::opacityRange.lower, Watermark::opacityRange.upper, this))
{
    setFixedWidth(360);

    fillFontMenu();
    for (std::size_t i = 0; i < kWeights.size(); ++i)
        weight_->addItem(QString(), static_cast<int>(i));

    auto* colours = new QWidget(this);
    auto* colourRow = new QHBoxLayout(colours);
    colourRow->setContentsMargins(0, 0, 0, 0);
    colourRow->setSpacing(5);
    for (const std::uint32_t value : WatermarkActions::swatches) {
        auto* swatch = new ColourSwatch(value, colours);
        swatches_.push_back(swatch);
        colourRow->addWidget(swatch);
        connect(swatch, &QAbstractButton::clicked, this, [this, value] { edit([value](Watermark& w) { w.color = value; }); });
    }
    colourRow->addWidget(well_);
    colourRow->addStretch();

    for (const auto effect : {Watermark::Effect::none, Watermark::Effect::shadow, Watermark::Effect::outline})
        effect_->addSegment(QString(), QIcon(), static_cast<int>(effect));

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(14, 14, 14, 14);
    form->setSpacing(12);
    form->addWidget(row(fontTitle_, font_));
    form->addWidget(row(weightTitle_, weight_));
    form->addWidget(row(colourTitle_, colours));
    form->addWidget(row(effectTitle_, effect_));
    form->addWidget(note_);

    auto* logoLayout = new QVBoxLayout(logoRows_);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->setSpacing(12);
    auto* divider = new QFrame(logoRows_);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    logoLayout->addWidget(divider);
    logoLayout->addWidget(row(logoSizeTitle_, logoSize_));
    logoLayout->addWidget(row(logoOpacityTitle_, logoOpacity_));
    form->addWidget(logoRows_);

    connect(font_, &QComboBox::activated, this, [this](int index) {
        const std::string tag = font_->itemData(index).toString().toStdString();
        edit([tag](Watermark& w) { w.font = tag; });
    });
    connect(weight_, &QComboBox::activated, this, [this](int index) {
        const auto weight = kWeights[static_cast<std::size_t>(index)];
        edit([weight](Watermark& w) { w.weight = weight; });
    });
    connect(well_, &ColourWell::picked, this, [this](std::uint32_t value) { edit([value](Watermark& w) { w.color = value; }); });
    connect(effect_, &SegmentedControl::chosen, this, [this](int value) {
        edit([value](Watermark& w) { w.effect = static_cast<Watermark::Effect>(value); });
    });
    connect(logoSize_, &ContinuousSlider::moved, this, [this](double value) { edit([value](Watermark& w) { w.logoSize = value; }); });
    connect(logoOpacity_, &ContinuousSlider::moved, this,
            [this](double value) { edit([value](Watermark& w) { w.logoOpacity = value; }); });
    follow();
}

QWidget* WatermarkStyleForm::row(QLabel*& title, QWidget* control)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    title = FormStyle::rowLabel(line);
    layout->addWidget(title);
    layout->addWidget(control, 1);
    return line;
}

void WatermarkStyleForm::fillFontMenu()
{
    for (const std::string_view design : WatermarkRenderer::designs)
        font_->addItem(QString(), QString::fromUtf8(design.data(), static_cast<qsizetype>(design.size())));
    const auto families = WatermarkRenderer::installedFamilies();
    if (!families.empty())
        font_->insertSeparator(font_->count());
    for (const std::string& family : families) {
        const QString name = QString::fromStdString(family);
        font_->addItem(name, name);
        QFont face(name);
        face.setPointSize(13);
        font_->setItemData(font_->count() - 1, face, Qt::FontRole);
    }
}

void WatermarkStyleForm::retitle()
{
    fontTitle_->setText(L("Font"));
    weightTitle_->setText(L("Weight"));
    colourTitle_->setText(L("Colour"));
    effectTitle_->setText(L("Effect"));
    logoSizeTitle_->setText(L("Logo size"));
    logoOpacityTitle_->setText(L("Logo opacity"));
    font_->setAccessibleName(L("Font"));
    weight_->setAccessibleName(L("Weight"));
    well_->setAccessibleName(L("Colour"));
    effect_->setAccessibleName(L("Effect"));
    for (std::size_t i = 0; i < WatermarkRenderer::designs.size(); ++i)
        font_->setItemText(static_cast<int>(i), WatermarkActions::fontTitle(std::string(WatermarkRenderer::designs[i])));
    for (std::size_t i = 0; i < kWeights.size(); ++i)
        weight_->setItemText(static_cast<int>(i), WatermarkActions::title(kWeights[i]));
    effect_->segment(static_cast<int>(Watermark::Effect::none))->setText(L("None"));
    effect_->segment(static_cast<int>(Watermark::Effect::shadow))->setText(L("Shadow"));
    effect_->segment(static_cast<int>(Watermark::Effect::outline))->setText(L("Outline"));
    note_->setText(L("A shadow or an outline keeps the words readable on light and dark pictures alike."));
    FormStyle::alignRowLabels({fontTitle_, weightTitle_, colourTitle_, effectTitle_, logoSizeTitle_, logoOpacityTitle_});
}

void WatermarkStyleForm::refresh()
{
    const Watermark watermark = this->watermark();
    {
        // A font that is neither a design nor a listed family marks nothing.
        const QSignalBlocker quiet(font_);
        font_->setCurrentIndex(font_->findData(QString::fromStdString(watermark.font)));
    }
    {
        const QSignalBlocker quiet(weight_);
        weight_->setCurrentIndex(static_cast<int>(watermark.weight));
    }
    for (ColourSwatch* swatch : swatches_)
        swatch->setRinged(swatch->value() == watermark.color);
    well_->setColour(watermark.color);
    effect_->setSelected(static_cast<int>(watermark.effect));
    // A logo name counts even when its picture is missing.
    logoRows_->setVisible(watermark.logo.has_value());
    logoSize_->showValue(watermark.logoSize);
    logoOpacity_->showValue(watermark.logoOpacity);
}

} // namespace quillmere
