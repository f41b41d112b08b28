#include "app/editor/WatermarkBar.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/QuillmereLocale.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/WatermarkLayoutForm.h"
#include "app/editor/WatermarkPresetMenu.h"
#include "app/editor/WatermarkSlider.h"
#include "app/editor/WatermarkStyleForm.h"
#include "app/editor/WatermarkTextField.h"
#include "app/editor/WatermarkVariableMenu.h"
#include "app/kit/DeferredRefresh.h"
#include "app/kit/FormStyle.h"
#include "app/kit/Popover.h"
#include "app/kit/SegmentedControl.h"
#include "app/watermark/WatermarkActions.h"
#include "app/watermark/WatermarkLogoMenu.h"
#include "core/capture/WatermarkText.h"
#include "platform/desktop/SymbolImages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace quillmere {

namespace {

constexpr std::array kPlacements = {Watermark::Placement::automatic, Watermark::Placement::picture,
                                    Watermark::Placement::canvas};

QToolButton* symbolButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    return button;
}

} // namespace

WatermarkBar::WatermarkBar(AnnotationModel& model, Preferences& preferences, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , preferences_(preferences)
    , later_(new DeferredRefresh(this, [this] { refresh(); }))
    , presets_(new WatermarkPresetMenu(preferences, model, this))
    , style_(new SegmentedControl(this))
    , text_(new WatermarkTextField(this))
    , variables_(new WatermarkVariableMenu(model, [this](WatermarkVariable variable) {
        update([variable](Watermark& w) { w.text = WatermarkText::appending(variable, w.text); });
    }, this))
    , logo_(new WatermarkLogoMenu(preferences, [this](const std::optional<std::string>& name) {
        update([name](Watermark& w) { w.logo = name; });
    }, this))
    , styleButton_(symbolButton(this))
    , layoutButton_(symbolButton(this))
    , size_(new WatermarkSlider(Watermark::sizeRange.lower, Watermark::sizeRange.upper, 76,
                                [this](double value) { update([value](Watermark& w) { w.size = value; }); }, this))
    , opacity_(new WatermarkSlider(Watermark::opacityRange.lower, Watermark::opacityRange.upper, 76,
                                   [this](double value) { update([value](Watermark& w) { w.opacity = value; }); }, this))
    , placement_(new QComboBox(this))
{
    FormStyle::useSmallControls(this);
    style_->addSegment(QString(), desktop::systemSymbol("text.below.photo"), static_cast<int>(Watermark::Style::corner));
    style_->addSegment(QString(), desktop::systemSymbol("square.grid.3x3.fill"), static_cast<int>(Watermark::Style::tiled));
    styleButton_->setIcon(desktop::systemSymbol("paintpalette"));
    for (std::size_t i = 0; i < kPlacements.size(); ++i)
        placement_->addItem(QString(), static_cast<int>(i));
    placement_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    placement_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* words = new QHBoxLayout;
    words->setSpacing(4);
    words->addWidget(text_);
    words->addWidget(variables_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 7, 10, 7);
    // Narrow enough for the editor's minimum width in every language.
    row->setSpacing(8);
    row->addWidget(presets_);
    row->addWidget(style_);
    row->addLayout(words);
    row->addWidget(logo_);
    row->addWidget(styleButton_);
    row->addWidget(layoutButton_);
    row->addWidget(size_);
    row->addWidget(opacity_);
    row->addWidget(placement_);
    row->addStretch();

    connect(style_, &SegmentedControl::chosen, this, [this](int value) {
        update([value](Watermark& w) { w.style = static_cast<Watermark::Style>(value); });
    });
    connect(text_, &WatermarkTextField::edited, this, [this](const QString& text) {
        const std::string words = text.toStdString();
        update([words](Watermark& w) { w.text = words; });
    });
    connect(placement_, &QComboBox::activated, this, [this](int index) {
        const auto placement = kPlacements[static_cast<std::size_t>(index)];
        update([placement](Watermark& w) { w.placement = placement; });
    });
    connect(styleButton_, &QToolButton::clicked, this, [this] { toggle(stylePopover_, styleButton_, true); });
    connect(layoutButton_, &QToolButton::clicked, this, [this] { toggle(layoutPopover_, layoutButton_, false); });

    connect(&model_, &AnnotationModel::watermarkChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::backdropChanged, this, [this] { refresh(); });
    connect(&preferences_, &Preferences::watermarkPresetsChanged, later_, &DeferredRefresh::request);
    connect(&Localization::shared(), &Localization::changed, this, [this] { retitle(); refresh(); });
    retitle();
    refresh();
}

void WatermarkBar::update(const WatermarkChange& change)
{
    Watermark watermark = currentWatermark(model_, preferences_);
    change(watermark);
    model_.setWatermark(watermark);
    // A watermark whose preset is gone changes nothing in the list, which
    // is stored again as it was.
    WatermarkPresets presets = preferences_.watermarkPresets();
    presets.update(watermark);
    preferences_.setWatermarkPresets(presets);
}

Popover* WatermarkBar::stylePopover() const
{
    return stylePopover_;
}

Popover* WatermarkBar::layoutPopover() const
{
    return layoutPopover_;
}

void WatermarkBar::toggle(QPointer<Popover>& popover, QToolButton* anchor, bool style)
{
    if (popover) {
        popover->close();
        return;
    }
    const WatermarkUpdate edit = [this](const WatermarkChange& change) { update(change); };
    QWidget* form = style ? static_cast<QWidget*>(new WatermarkStyleForm(model_, edit, preferences_))
                          : static_cast<QWidget*>(new WatermarkLayoutForm(model_, edit, preferences_));
    popover = new Popover(anchor, form);
    // In the chosen interface language, as the rest of the app.
    QuillmereLocale::apply(popover, nullptr);
    popover->open();
}

void WatermarkBar::retitle()
{
    style_->setAccessibleName(L("Style"));
    for (const auto& [style, title] : {std::pair{Watermark::Style::corner, L("In a corner")},
                                      std::pair{Watermark::Style::tiled, L("Across the whole picture")}}) {
        style_->segment(static_cast<int>(style))->setToolTip(title);
        style_->segment(static_cast<int>(style))->setAccessibleName(title);
    }
    text_->setPlaceholderText(L("Watermark text"));
    text_->setToolTip(L("Words of the watermark; Return starts a new line"));
    styleButton_->setToolTip(L("Font, colour and effect"));
    styleButton_->setAccessibleName(L("Font, colour and effect"));
    size_->setTitle(L("Text size"));
    opacity_->setTitle(L("Opacity"));
    placement_->setAccessibleName(L("Placement"));
    placement_->setToolTip(L("Where the watermark goes when the picture has a background"));
    for (std::size_t i = 0; i < kPlacements.size(); ++i)
        placement_->setItemText(static_cast<int>(i), WatermarkActions::title(kPlacements[i]));
}

void WatermarkBar::refresh()
{
    const Watermark watermark = currentWatermark(model_, preferences_);
    style_->setSelected(static_cast<int>(watermark.style));
    text_->showText(QString::fromStdString(watermark.text));
    logo_->setLogo(watermark.logo);

    const bool tiled = watermark.style == Watermark::Style::tiled;
    const QString layoutTitle = tiled ? L("Angle and spacing") : L("Position and margin");
    layoutButton_->setIcon(desktop::systemSymbol(tiled ? "angle" : "square.grid.3x3.topleft.filled"));
    layoutButton_->setProperty("symbol", tiled ? "angle" : "square.grid.3x3.topleft.filled");
    layoutButton_->setToolTip(layoutTitle);
    layoutButton_->setAccessibleName(layoutTitle);

    size_->showValue(watermark.size);
    opacity_->showValue(watermark.opacity);
    placement_->setVisible(model_.backdrop().has_value());
    const QSignalBlocker quiet(placement_);
    placement_->setCurrentIndex(static_cast<int>(watermark.placement));
}

} // namespace quillmere
