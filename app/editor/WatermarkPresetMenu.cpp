#include "app/editor/WatermarkPresetMenu.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "app/kit/DeferredRefresh.h"
#include "app/kit/MenuAction.h"
#include "app/watermark/WatermarkActions.h"
#include "platform/desktop/SymbolImages.h"

#include <QMenu>

namespace quillmere {

namespace {

QString itemTitle(const Watermark& preset)
{
    QString title = QString::fromStdString(preset.name);
    if (preset.backdrop)
        title += QStringLiteral(" \u00B7 ") + L(std::string(Backdrop::title(preset.backdrop->aspect)));
    return title;
}

} // namespace

WatermarkPresetMenu::WatermarkPresetMenu(Preferences& preferences, AnnotationModel& model, QWidget* parent)
    : QToolButton(parent)
    , preferences_(preferences)
    , model_(model)
    , later_(new DeferredRefresh(this, [this] { refresh(); }))
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(desktop::systemSymbol("rectangle.stack"));
    setMaximumWidth(150);
    auto* items = new QMenu(this);
    setMenu(items);
    connect(items, &QMenu::aboutToShow, this, &WatermarkPresetMenu::rebuild);

    connect(&model_, &AnnotationModel::watermarkChanged, this, [this] { refresh(); });
    connect(&preferences_, &Preferences::watermarkPresetsChanged, later_, &DeferredRefresh::request);
    connect(&Localization::shared(), &Localization::changed, this, [this] { retitle(); });
    retitle();
    refresh();
}

Uuid WatermarkPresetMenu::current() const
{
    if (const auto& shown = model_.watermark())
        return shown->id;
    return preferences_.watermarkPresets().selectedID();
}

void WatermarkPresetMenu::retitle()
{
    setToolTip(L("Watermark preset"));
    setAccessibleName(L("Watermark preset"));
}

void WatermarkPresetMenu::refresh()
{
    const WatermarkPresets& presets = preferences_.watermarkPresets();
    const Watermark preset = presets.preset(current()).value_or(presets.selected());
    const QString name = QString::fromStdString(preset.name);
    // Long names end in an ellipsis within the button's width.
    setText(fontMetrics().elidedText(name, Qt::ElideRight, maximumWidth() - iconSize().width() - 24));
}

void WatermarkPresetMenu::rebuild()
{
    QMenu& items = *menu();
    items.clear();
    const WatermarkPresets presets = preferences_.watermarkPresets();
    const Uuid shown = current();

    for (const Watermark& preset : presets.items()) {
        const Uuid id = preset.id;
        QAction* item = MenuAction::addItem(items, itemTitle(preset), [this, id] { choose(id); });
        if (id == shown)
            item->setIcon(desktop::systemSymbol("checkmark"));
    }
    items.addSeparator();
    QAction* save = MenuAction::addItem(items, L("Save background in this preset"), [this] { saveBackground(model_.backdrop()); });
    save->setEnabled(model_.backdrop().has_value());
    if (model_.watermark() && model_.watermark()->backdrop)
        MenuAction::addItem(items, L("Remove saved background"), [this] { saveBackground(std::nullopt); });
    items.addSeparator();
    MenuAction::addItem(items, L("New Preset"), [this] { addPreset(); })->setEnabled(presets.canAdd());
    MenuAction::addItem(items, L("Duplicate"), [this] { duplicatePreset(); })->setEnabled(presets.canAdd());
    MenuAction::addItem(items, L("Rename…"), [this] { renamePreset(); });
    MenuAction::addItem(items, L("Delete"), [this] { deletePreset(); })->setEnabled(presets.canDelete());
}

void WatermarkPresetMenu::choose(const Uuid& id)
{
    WatermarkPresets presets = preferences_.watermarkPresets();
    presets.select(id);
    preferences_.setWatermarkPresets(presets);
    const auto preset = presets.preset(id);
    if (!preset)
        return;
    model_.setWatermark(preset);
    // Also for the preset already on screen: choosing it takes the drag back.
    model_.setWatermarkOffset({});
    if (preset->backdrop)
        model_.setBackdrop(preset->backdrop);
}

void WatermarkPresetMenu::saveBackground(const std::optional<Backdrop>& backdrop)
{
    if (!model_.watermark())
        return;
    Watermark watermark = *model_.watermark();
    watermark.backdrop = backdrop;
    WatermarkPresets presets = preferences_.watermarkPresets();
    presets.update(watermark);
    preferences_.setWatermarkPresets(presets);
    model_.setWatermark(watermark);
}

void WatermarkPresetMenu::addPreset()
{
    // The new preset starts as a copy of the one on screen.
    WatermarkPresets presets = preferences_.watermarkPresets();
    presets.select(current());
    preferences_.setWatermarkPresets(presets);
    const auto added = presets.add(L("New Preset").toStdString());
    preferences_.setWatermarkPresets(presets);
    if (added)
        model_.setWatermark(added);
}

void WatermarkPresetMenu::duplicatePreset()
{
    WatermarkPresets presets = preferences_.watermarkPresets();
    const auto copy = presets.duplicate(current(), L("copy").toStdString());
    preferences_.setWatermarkPresets(presets);
    if (copy)
        model_.setWatermark(copy);
}

void WatermarkPresetMenu::renamePreset()
{
    if (const auto renamed = WatermarkActions::rename(current(), preferences_))
        model_.setWatermark(renamed);
}

void WatermarkPresetMenu::deletePreset()
{
    WatermarkPresets presets = preferences_.watermarkPresets();
    presets.remove(current());
    preferences_.setWatermarkPresets(presets);
    // The editor leaves the deleted preset first, so that the clean-up,
    // which spares what open editors show, can take its logo.
    model_.setWatermark(presets.selected());
    WatermarkActions::cleanUpLogos(preferences_);
}

} // namespace quillmere
