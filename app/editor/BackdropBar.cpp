#include "app/editor/BackdropBar.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/base/QuillmereLocale.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/FillSwatch.h"
#include "app/kit/ColourSwatch.h"
#include "app/kit/ContinuousSlider.h"
#include "app/watermark/WatermarkActions.h"
#include "platform/desktop/SymbolImages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace quillmere {

namespace {

FillSwatch::PaintContent symbol(const char* name, double points)
{
    return [name, points](QPainter& painter, const QRectF& area) {
        const QRectF box(area.center() - QPointF(points / 2, points / 2), QSizeF(points, points));
        // Secondary: the text colour, faded.
        painter.setOpacity(0.6);
        desktop::systemSymbol(name).paint(&painter, box.toAlignedRect(), Qt::AlignCenter);
    };
}

FillSwatch::PaintContent gradient(const Backdrop::Gradient& entry)
{
    return [colors = entry.colors](QPainter& painter, const QRectF& area) {
        QLinearGradient fill(area.topLeft(), area.bottomRight());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const double at = colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1);
            fill.setColorAt(at, WatermarkActions::color(colors[i]));
        }
        painter.fillRect(area, fill);
    };
}

} // namespace

BackdropBar::BackdropBar(AnnotationModel& model, Preferences& preferences, QWidget* parent)
    : QWidget(parent), model_(model), preferences_(preferences)
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(10, 7, 10, 7);
    row_->setSpacing(10);
    group_ = new QHBoxLayout;
    group_->setSpacing(3);
    row_->addLayout(group_);

    addSwatch(Backdrop::Fill::none(), "No background (transparent)", symbol("square.dashed", 11));
    addSwatch(Backdrop::Fill::dominant(), "Solid from screenshot", symbol("eyedropper", 12));
    addSwatch(Backdrop::Fill::dominantGradient(), "Gradient from screenshot", symbol("circle.lefthalf.filled", 12));

    solid_ = new ColourWell(this);
    solid_->setFixedSize(solid_->sizeHint());
    group_->addWidget(solid_);
    helps_.push_back({solid_, "Solid colour"});
    connect(solid_, &ColourWell::picked, this, [this](std::uint32_t value) {
        change([value](Backdrop& backdrop) { backdrop.fill = Backdrop::Fill::solid(value); });
    });

    const auto& gradients = Backdrop::gradients();
    for (std::size_t i = 0; i < gradients.size(); ++i)
        addSwatch(Backdrop::Fill::gradient(std::int64_t(i)), gradients[i].name.c_str(), gradient(gradients[i]));

    const bool hasWallpaper = model_.wallpaper().has_value();
    addSwatch(Backdrop::Fill::wallpaper(),
              hasWallpaper ? "Desktop picture, blurred" : "Desktop picture (not readable, uses a gradient)",
              hasWallpaper ? FillSwatch::PaintContent([picture = *model_.wallpaper()](QPainter& painter, const QRectF& area) {
                  const QSizeF size = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
                  painter.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size), picture);
              })
                           : symbol("photo", 10));

    padding_ = addSlider("Padding", Backdrop::paddingRange, [](Backdrop& b, double v) { b.padding = v; });
    corners_ = addSlider("Corners", Backdrop::cornerRange, [](Backdrop& b, double v) { b.cornerRadius = v; });
    shadow_ = addSlider("Shadow", {0, 1}, [](Backdrop& b, double v) { b.shadow = v; });

    shape_ = new QComboBox(this);
    shape_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (Backdrop::Aspect aspect : Backdrop::allAspects())
        shape_->addItem(QString(), int(aspect));
    helps_.push_back({shape_, "Shape of the whole picture"});
    row_->addWidget(shape_);
    connect(shape_, &QComboBox::activated, this, [this](int index) {
        const auto aspect = Backdrop::Aspect(shape_->itemData(index).toInt());
        change([aspect](Backdrop& backdrop) { backdrop.aspect = aspect; });
    });
    row_->addStretch(1);

    connect(&model_, &AnnotationModel::backdropChanged, this, [this] { refresh(); });
    QuillmereLocale::apply(this, [this] { retitle(); });
    retitle();
    refresh();
}

Backdrop BackdropBar::backdrop() const
{
    return model_.backdrop().value_or(preferences_.backdrop());
}

void BackdropBar::change(const std::function<void(Backdrop&)>& edit)
{
    Backdrop next = backdrop();
    edit(next);
    model_.setBackdrop(next);
    preferences_.setBackdrop(next);
}

FillSwatch* BackdropBar::addSwatch(const Backdrop::Fill& fill, const char* help,
                                   std::function<void(QPainter&, const QRectF&)> content)
{
    auto* button = new FillSwatch(std::move(content), this);
    button->setFixedSize(button->sizeHint());
    group_->addWidget(button);
    swatches_.push_back({fill, button});
    helps_.push_back({button, help});
    connect(button, &QAbstractButton::clicked, this, [this, fill] {
        change([fill](Backdrop& backdrop) { backdrop.fill = fill; });
    });
    return button;
}

ContinuousSlider* BackdropBar::addSlider(const char* title, Backdrop::Range range,
                                         std::function<void(Backdrop&, double)> set)
{
    auto* pair = new QHBoxLayout;
    pair->setSpacing(5);
    auto* label = new QLabel(this);
    QFont font = label->font();
    font.setPointSizeF(11);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    auto* slider = new ContinuousSlider(range.lower, range.upper, this);
    slider->setFixedWidth(68);
    pair->addWidget(label);
    pair->addWidget(slider);
    row_->addLayout(pair);
    titles_.push_back({label, title});
    connect(slider, &ContinuousSlider::moved, this, [this, set = std::move(set)](double value) {
        change([&set, value](Backdrop& backdrop) { set(backdrop, value); });
    });
    return slider;
}

void BackdropBar::retitle()
{
    for (const auto& [widget, help] : helps_) {
        widget->setToolTip(L(help));
        widget->setAccessibleName(L(help));
    }
    for (const auto& [label, title] : titles_)
        label->setText(L(title));
    solid_->setAccessibleName(L("Solid colour"));
    shape_->setAccessibleName(L("Shape"));
    const auto& aspects = Backdrop::allAspects();
    for (int i = 0; i < shape_->count() && i < int(aspects.size()); ++i)
        shape_->setItemText(i, L(std::string(Backdrop::title(aspects[std::size_t(i)]))));
}

void BackdropBar::refresh()
{
    const Backdrop current = backdrop();
    for (const Swatch& swatch : swatches_)
        swatch.button->setRinged(swatch.fill == current.fill);
    const auto* solid = std::get_if<Backdrop::Fill::Solid>(&current.fill.value);
    solid_->setColour(solid ? solid->color : 0xFFFFFF);
    padding_->showValue(current.padding);
    corners_->showValue(current.cornerRadius);
    shadow_->showValue(current.shadow);
    shape_->setCurrentIndex(shape_->findData(int(current.aspect)));
}

} // namespace quillmere
