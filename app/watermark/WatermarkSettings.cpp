#include "app/watermark/WatermarkSettings.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/kit/DeferredRefresh.h"
#include "app/kit/FormStyle.h"
#include "app/watermark/WatermarkActions.h"
#include "app/watermark/WatermarkPreview.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/foundation/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

// A titled group of rows, as the settings window's forms show them.
QFrame* group(QVBoxLayout* into, QLabel* header, QWidget* parent)
{
    QFont bold = header->font();
    bold.setWeight(QFont::DemiBold);
    header->setFont(bold);
    into->addWidget(header);
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    into->addWidget(frame);
    return frame;
}

QHBoxLayout* titledRow(QLabel* title, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addWidget(title);
    row->addWidget(control, 1);
    return row;
}

} // namespace

WatermarkSettings::WatermarkSettings(Preferences& preferences, QWidget* parent)
    : QWidget(parent)
    , preferences_(preferences)
    , later_(new DeferredRefresh(this, [this] { refresh(); }))
    , firstHeader_(new QLabel(this))
    , secondHeader_(new QLabel(this))
    , footer_(FormStyle::note(this))
    , always_(new QCheckBox(this))
    , pickerTitle_(new QLabel(this))
    , picker_(new QComboBox(this))
    , pins_(new QCheckBox(this))
    , nameTitle_(new QLabel(this))
    , name_(new QLineEdit(this))
    , preview_(new WatermarkPreview(preferences.watermarkPresets().selected(), preferences.watermarkUserName(), this))
    , rowsLayout_(new QVBoxLayout)
    , newPreset_(new QPushButton(this))
    , counter_(FormStyle::caption(this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(6);

    QFrame* first = group(page, firstHeader_, this);
    auto* firstRows = new QVBoxLayout(first);
    firstRows->setSpacing(10);
    firstRows->addWidget(always_);
    firstRows->addLayout(titledRow(pickerTitle_, picker_));
    firstRows->addWidget(pins_);
    firstRows->addLayout(titledRow(nameTitle_, name_));
    firstRows->addWidget(preview_, 0, Qt::AlignHCenter);
    page->addSpacing(14);

    QFrame* second = group(page, secondHeader_, this);
    auto* secondRows = new QVBoxLayout(second);
    secondRows->setSpacing(6);
    rowsLayout_->setSpacing(4);
    secondRows->addLayout(rowsLayout_);
    auto* last = new QHBoxLayout;
    last->addWidget(newPreset_);
    last->addStretch();
    last->addWidget(counter_);
    secondRows->addLayout(last);
    page->addWidget(footer_);
    page->addStretch();

    name_->setPlaceholderText(QString::fromStdString(paths::userFullName()));
    connect(always_, &QCheckBox::toggled, this, [this](bool on) { preferences_.setWatermarkAlways(on); });
    connect(pins_, &QCheckBox::toggled, this, [this](bool on) { preferences_.setWatermarkOnPins(on); });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { preferences_.setWatermarkName(text); });
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        preferences_.setWatermarkAutoID(Uuid::parse(picker_->itemData(index).toString().toStdString()));
    });
    connect(newPreset_, &QPushButton::clicked, this, [this] {
        WatermarkPresets presets = preferences_.watermarkPresets();
        presets.add(L("New Preset").toStdString());
        preferences_.setWatermarkPresets(presets);
    });

    connect(&preferences_, &Preferences::watermarkAlwaysChanged, later_, &DeferredRefresh::request);
    connect(&preferences_, &Preferences::watermarkOnPinsChanged, later_, &DeferredRefresh::request);
    connect(&preferences_, &Preferences::watermarkPresetsChanged, later_, &DeferredRefresh::request);
    connect(&preferences_, &Preferences::watermarkAutoIDChanged, later_, &DeferredRefresh::request);
    connect(&preferences_, &Preferences::watermarkNameChanged, later_, &DeferredRefresh::request);
    connect(&Localization::shared(), &Localization::changed, this, [this] { retitle(); refresh(); });
    retitle();
    refresh();
}

void WatermarkSettings::retitle()
{
    firstHeader_->setText(L("Watermark"));
    secondHeader_->setText(L("Watermark presets"));
    footer_->setText(L("Change how a preset looks in the editor: turn on Watermark (⇧⌘W) and choose it there."));
    always_->setText(L("Add a watermark to every screenshot"));
    always_->setToolTip(
        L("Copies and saved files get it; the history keeps the screenshot without it, and the editor can take it off"));
    pickerTitle_->setText(L("Preset"));
    picker_->setAccessibleName(L("Preset"));
    pins_->setText(L("Also on pinned screenshots"));
    pins_->setToolTip(L("Otherwise only what is copied, saved or shared gets the watermark"));
    nameTitle_->setText(L("Your name in watermarks"));
    name_->setAccessibleName(L("Your name in watermarks"));
    newPreset_->setText(L("New Preset"));
}

void WatermarkSettings::refresh()
{
    const WatermarkPresets& presets = preferences_.watermarkPresets();
    // A stale automatic id shows the selected preset until the user picks.
    const Watermark automatic = presets.preset(preferences_.watermarkAutoID()).value_or(presets.selected());
    const bool always = preferences_.watermarkAlways();

    {
        const QSignalBlocker quiet(always_);
        always_->setChecked(always);
    }
    {
        const QSignalBlocker quiet(pins_);
        pins_->setChecked(preferences_.watermarkOnPins());
    }
    {
        const QSignalBlocker quiet(picker_);
        picker_->clear();
        for (const Watermark& preset : presets.items())
            picker_->addItem(QString::fromStdString(preset.name), QString::fromStdString(preset.id.string()));
        picker_->setCurrentIndex(picker_->findData(QString::fromStdString(automatic.id.string())));
    }
    picker_->setEnabled(always);
    if (name_->text() != preferences_.watermarkName())
        name_->setText(preferences_.watermarkName());
    preview_->setWatermark(automatic);
    preview_->setUserName(preferences_.watermarkUserName());

    for (QWidget* row : rows_)
        row->deleteLater();
    rows_.clear();
    for (std::size_t i = 0; i < presets.items().size(); ++i) {
        const Watermark& preset = presets.items()[i];
        QWidget* row = presetRow(preset, static_cast<int>(i), always && preset.id == automatic.id);
        rowsLayout_->addWidget(row);
        rows_.push_back(row);
    }
    newPreset_->setEnabled(presets.canAdd());
    counter_->setText(L("%d of %d", static_cast<int>(presets.items().size()), WatermarkPresets::maxCount));
}

QWidget* WatermarkSettings::presetRow(const Watermark& preset, int index, bool automatic)
{
    const WatermarkPresets& presets = preferences_.watermarkPresets();
    const Uuid id = preset.id;
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    const char* symbol = preset.style == Watermark::Style::tiled ? "square.grid.3x3.fill" : "text.below.photo";
    auto* icon = new QLabel(row);
    icon->setObjectName("style");
    icon->setProperty("symbol", symbol);
    icon->setFixedWidth(18);
    icon->setPixmap(desktop::systemSymbol(symbol).pixmap(QSize(14, 14)));
    layout->addWidget(icon);
    auto* name = new QLabel(QString::fromStdString(preset.name), row);
    name->setObjectName("name");
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name);
    if (automatic) {
        QLabel* caption = FormStyle::caption(row);
        caption->setObjectName("caption");
        caption->setText(L("Every screenshot"));
        layout->addWidget(caption);
    }
    layout->addStretch();

    const int count = static_cast<int>(presets.items().size());
    const auto button = [&](const char* object, const QString& title, const char* glyph, bool enabled,
                            std::function<void()> action) {
        auto* tool = new QToolButton(row);
        tool->setObjectName(object);
        tool->setAutoRaise(true);
        tool->setIcon(desktop::systemSymbol(glyph));
        tool->setToolTip(title);
        tool->setAccessibleName(title);
        tool->setEnabled(enabled);
        connect(tool, &QToolButton::clicked, this, std::move(action));
        layout->addWidget(tool);
    };
    const auto store = [this](const std::function<void(WatermarkPresets&)>& operation) {
        WatermarkPresets list = preferences_.watermarkPresets();
        operation(list);
        preferences_.setWatermarkPresets(list);
    };
    button("moveUp", L("Move up"), "chevron.up", index > 0, [store, id] { store([id](auto& list) { list.move(id, -1); }); });
    button("moveDown", L("Move down"), "chevron.down", index + 1 < count,
           [store, id] { store([id](auto& list) { list.move(id, 1); }); });
    button("duplicate", L("Duplicate"), "plus.square.on.square", presets.canAdd(), [store, id] {
        store([id](auto& list) { list.duplicate(id, L("copy").toStdString()); });
    });
    button("rename", L("Rename…"), "pencil", true, [this, id] { WatermarkActions::rename(id, preferences_); });
    button("delete", L("Delete"), "trash", presets.canDelete(), [this, id] { deletePreset(id); });
    return row;
}

void WatermarkSettings::deletePreset(const Uuid& id)
{
    // The automatic watermark falls back to the selected preset.
    if (preferences_.watermarkAutoID() == id)
        preferences_.setWatermarkAutoID(std::nullopt);
    WatermarkPresets presets = preferences_.watermarkPresets();
    presets.remove(id);
    preferences_.setWatermarkPresets(presets);
    WatermarkActions::cleanUpLogos(preferences_);
}

} // namespace quillmere
