#include "app/editor/AnnotationEditorView.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/base/QuillmereLocale.h"
#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationStyleBar.h"
#include "app/editor/AnnotationStyles.h"
#include "app/editor/BackdropBar.h"
#include "app/editor/EditorColors.h"
#include "app/editor/WatermarkBar.h"
#include "app/kit/ColourSwatch.h"
#include "app/kit/SegmentedControl.h"
#include "app/kit/Spinner.h"
#include "app/kit/Toast.h"
#include "app/watermark/WatermarkActions.h"
#include "core/capture/WatermarkPresets.h"
#include "platform/desktop/SymbolImages.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QToolButton* symbolButton(const char* symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(desktop::systemSymbol(symbol));
    button->setAutoRaise(true);
    return button;
}

TitledToggle* toggle(const char* symbol, QWidget* parent)
{
    auto* button = new TitledToggle(parent);
    button->setIcon(desktop::systemSymbol(symbol));
    return button;
}

QLabel* secondarySymbol(const char* symbol, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QIcon icon = desktop::systemSymbol(symbol);
    label->setPixmap(icon.pixmap(QSize(14, 14), QIcon::Disabled));
    return label;
}

QFont hintFont(QFont font)
{
    font.setPointSizeF(11.5);
    return font;
}

// A bar under a divider: its row of controls, padded like the others, with
// the bar's symbol first.
QWidget* dividedBar(QWidget* parent, const char* symbol, QHBoxLayout*& row)
{
    auto* holder = new QWidget(parent);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(divider(holder));
    auto* bar = new QWidget(holder);
    row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(10);
    stack->addWidget(bar);
    row->addWidget(secondarySymbol(symbol, holder));
    return holder;
}

QLabel* hint(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Long hints wrap rather than widen the window.
    label->setWordWrap(true);
    label->setFont(hintFont(label->font()));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

AnnotationEditorView::AnnotationEditorView(AnnotationModel& model, AnnotationActions actions,
                                           Preferences& preferences, QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions)), preferences_(preferences)
{
    setFocusPolicy(Qt::StrongFocus);
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);

    toolbar_ = makeToolbar();
    toolbar_->installEventFilter(this);
    stack_->addWidget(toolbar_);
    stack_->addWidget(divider(this));
    stack_->addWidget(makeStyleRow());
    cropBar_ = makeCropBar();
    stack_->addWidget(cropBar_);
    retypeBar_ = makeRetypeBar();
    stack_->addWidget(retypeBar_);

    backdropSlot_ = new QWidget(this);
    auto* backdropStack = new QVBoxLayout(backdropSlot_);
    backdropStack->setContentsMargins(0, 0, 0, 0);
    backdropStack->setSpacing(0);
    backdropStack->addWidget(divider(backdropSlot_));
    stack_->addWidget(backdropSlot_);

    watermarkSlot_ = new QWidget(this);
    auto* watermarkStack = new QVBoxLayout(watermarkSlot_);
    watermarkStack->setContentsMargins(0, 0, 0, 0);
    watermarkStack->setSpacing(0);
    watermarkStack->addWidget(divider(watermarkSlot_));
    stack_->addWidget(watermarkSlot_);

    stack_->addWidget(divider(this));
    canvas_ = new AnnotationCanvas(model_, this);
    stack_->addWidget(canvas_, 1);
    setFocusProxy(canvas_);

    addShortcuts();

    connect(&model_, &AnnotationModel::toolChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::colorChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::sizeChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::editChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::undoStackChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::redoStackChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::redactingChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::readingTextChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::textLinesChanged, this, [this] { refresh(); });
    connect(&model_, &AnnotationModel::backdropChanged, this, [this] {
        followBars();
        refresh();
    });
    connect(&model_, &AnnotationModel::watermarkChanged, this, [this] {
        followBars();
        refresh();
    });
    QuillmereLocale::apply(this, [this] {
        retitle();
        refresh();
    });
    followBars();
    retitle();
    refresh();
}

AnnotationEditorView::~AnnotationEditorView() = default;

QWidget* AnnotationEditorView::makeToolbar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 10);
    // Tighter than the other rows: the toolbar has to fit the window's
    // minimum width in every language.
    row->setSpacing(6);

    tools_ = new SegmentedControl(bar);
    for (AnnotationTool tool : AnnotationTools::allCases()) {
        QAbstractButton* segment = tools_->addSegment(QString(), desktop::systemSymbol(AnnotationTools::symbol(tool)), int(tool));
        segment->setIconSize(QSize(16, 16));
        segment->setMinimumSize(24, 24);
    }
    tools_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(tools_);
    connect(tools_, &SegmentedControl::chosen, this, [this](int value) { model_.setTool(AnnotationTool(value)); });

    auto* colours = new QHBoxLayout;
    colours->setSpacing(4);
    const auto& palette = AnnotationModel::palette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        auto* swatch = new ColourSwatch(WatermarkActions::hex(qColor(palette[i])).value_or(0xFFFFFF), bar);
        swatch->setFixedSize(swatch->sizeHint());
        colours->addWidget(swatch);
        swatches_.push_back(swatch);
        connect(swatch, &QAbstractButton::clicked, this, [this, i] { model_.setColor(AnnotationModel::palette()[i]); });
    }
    row->addLayout(colours);

    sizes_ = new QComboBox(bar);
    sizes_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sizes_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (StrokeSize size : StrokeSizes::allCases())
        sizes_->addItem(QString(), int(size));
    row->addWidget(sizes_);
    connect(sizes_, &QComboBox::activated, this,
            [this](int index) { model_.setSize(StrokeSize(sizes_->itemData(index).toInt())); });

    undo_ = symbolButton("arrow.uturn.backward", bar);
    redo_ = symbolButton("arrow.uturn.forward", bar);
    connect(undo_, &QToolButton::clicked, this, &AnnotationEditorView::undo);
    connect(redo_, &QToolButton::clicked, this, &AnnotationEditorView::redo);
    row->addWidget(undo_);
    row->addWidget(redo_);

    // The button and its spinner share one place.
    auto* hidePlace = new QWidget(bar);
    auto* hideStack = new QStackedLayout(hidePlace);
    hide_ = symbolButton("eye.slash", hidePlace);
    hideSpinner_ = new Spinner(hidePlace);
    hideSpinner_->setFixedSize(16, 16);
    auto* spinnerBox = new QWidget(hidePlace);
    auto* spinnerRow = new QHBoxLayout(spinnerBox);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(hideSpinner_, 0, Qt::AlignCenter);
    hideStack->addWidget(hide_);
    hideStack->addWidget(spinnerBox);
    row->addWidget(hidePlace);
    connect(hide_, &QToolButton::clicked, this, [this] { hidePrivateDetails(); });

    row->addSpacing(8);
    row->addStretch(1);

    background_ = toggle("photo.artframe", bar);
    watermark_ = toggle("signature", bar);
    connect(background_, &QToolButton::clicked, this, [this] { toggleBackground(); });
    connect(watermark_, &QToolButton::clicked, this, [this] { toggleWatermark(); });
    row->addWidget(background_);
    row->addWidget(watermark_);

    pin_ = symbolButton("pin", bar);
    connect(pin_, &QToolButton::clicked, this, [this] { pin(); });
    row->addWidget(pin_);

    // Tool buttons: as wide as their words, so the row fits the window.
    save_ = new QToolButton(bar);
    copy_ = new QToolButton(bar);
    done_ = new QToolButton(bar);
    for (QToolButton* button : {save_, copy_, done_}) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::TabFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button);
    }
    // The window's default button.
    QFont bold = done_->font();
    bold.setBold(true);
    done_->setFont(bold);
    connect(save_, &QToolButton::clicked, this, [this] { saveProject(); });
    connect(copy_, &QToolButton::clicked, this, [this] { copy(); });
    connect(done_, &QToolButton::clicked, this, [this] { done(); });
    return bar;
}

QWidget* AnnotationEditorView::makeStyleRow()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    styleBar_ = new AnnotationStyleBar(model_, AnnotationStyles::shared(), bar);
    row->addWidget(styleBar_);
    row->addStretch(1);
    export_ = new QPushButton(bar);
    export_->setAutoDefault(false);
    connect(export_, &QPushButton::clicked, this, [this] { exportPng(); });
    row->addWidget(export_);
    return bar;
}

QWidget* AnnotationEditorView::makeCropBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* holder = dividedBar(this, "crop", row);
    cropHint_ = hint(holder);
    row->addWidget(cropHint_, 1);
    cropReset_ = new QPushButton(holder);
    cropDone_ = new QPushButton(holder);
    for (QPushButton* button : {cropReset_, cropDone_}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    connect(cropReset_, &QPushButton::clicked, this, [this] { model_.setCrop(std::nullopt); });
    connect(cropDone_, &QPushButton::clicked, this, [this] { model_.setTool(AnnotationTool::select); });
    return holder;
}

QWidget* AnnotationEditorView::makeRetypeBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* holder = dividedBar(this, "character.cursor.ibeam", row);
    retypeSpinner_ = new Spinner(holder);
    retypeSpinner_->setFixedSize(16, 16);
    row->addWidget(retypeSpinner_);
    retypeStatus_ = hint(holder);
    row->addWidget(retypeStatus_, 1);
    return holder;
}

void AnnotationEditorView::addShortcuts()
{
    const auto add = [this](QKeySequence keys, std::function<void()> run) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(run));
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        if (model_.canUndo())
            model_.undo();
    });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] {
        if (model_.canRedo())
            model_.redo();
    });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [this] { hidePrivateDetails(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_B), [this] { toggleBackground(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), [this] { toggleWatermark(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveProject(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { copy(); });
}

void AnnotationEditorView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        done();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnnotationEditorView::commitText()
{
    canvas_->commitText();
}

void AnnotationEditorView::copy()
{
    commitText();
    if (auto picture = model_.result(true); picture && actions_.copy)
        actions_.copy(*picture);
}

void AnnotationEditorView::done()
{
    commitText();
    if (model_.isEdited()) {
        if (auto picture = model_.result(true); picture && actions_.copy)
            actions_.copy(*picture);
    }
    if (actions_.close)
        actions_.close();
}

void AnnotationEditorView::pin()
{
    commitText();
    if (auto picture = model_.result(preferences_.watermarkOnPins()); picture && actions_.pin)
        actions_.pin(*picture);
}

void AnnotationEditorView::saveProject()
{
    commitText();
    if (actions_.saveProject)
        actions_.saveProject(model_);
}

void AnnotationEditorView::exportPng()
{
    commitText();
    if (auto picture = model_.result(true); picture && actions_.save)
        actions_.save(*picture);
}

void AnnotationEditorView::toggleBackground()
{
    if (model_.backdrop())
        model_.setBackdrop(std::nullopt);
    else
        model_.setBackdrop(preferences_.backdrop());
}

void AnnotationEditorView::toggleWatermark()
{
    if (model_.watermark()) {
        model_.setWatermark(std::nullopt);
        return;
    }
    const Watermark chosen = preferences_.watermarkPresets().selected();
    model_.setWatermark(chosen);
    if (chosen.backdrop)
        model_.setBackdrop(chosen.backdrop);
}

void AnnotationEditorView::hidePrivateDetails()
{
    if (model_.redacting())
        return;
    model_.redact([](int added) {
        const QString message = added == 0 ? L("Nothing private found")
            : added == 1                   ? L("Hid 1 private detail")
                                           : L("Hid %d private details", added);
        Toast::show(message, QStringLiteral("eye.slash"));
    });
}

void AnnotationEditorView::undo()
{
    canvas_->undo();
}

void AnnotationEditorView::redo()
{
    canvas_->redo();
}

void AnnotationEditorView::followBars()
{
    if (model_.backdrop() && !backdropBar_) {
        backdropBar_ = new BackdropBar(model_, preferences_, backdropSlot_);
        backdropSlot_->layout()->addWidget(backdropBar_);
    } else if (!model_.backdrop() && backdropBar_) {
        delete backdropBar_.data();
    }
    backdropSlot_->setVisible(model_.backdrop().has_value());

    if (model_.watermark() && !watermarkBar_) {
        watermarkBar_ = new WatermarkBar(model_, preferences_, watermarkSlot_);
        watermarkSlot_->layout()->addWidget(watermarkBar_);
    } else if (!model_.watermark() && watermarkBar_) {
        delete watermarkBar_.data();
    }
    watermarkSlot_->setVisible(model_.watermark().has_value());
}

void AnnotationEditorView::retitle()
{
    for (AnnotationTool tool : AnnotationTools::allCases()) {
        if (QAbstractButton* segment = tools_->segment(int(tool))) {
            const QString title = L(std::string(AnnotationTools::title(tool)));
            segment->setToolTip(title);
            segment->setAccessibleName(title);
        }
    }
    tools_->setAccessibleName(L("Tool"));
    sizes_->setAccessibleName(L("Size"));
    for (int i = 0; i < sizes_->count(); ++i)
        sizes_->setItemText(i, sizeTitle(StrokeSize(sizes_->itemData(i).toInt())));
    undo_->setToolTip(L("Undo"));
    undo_->setAccessibleName(L("Undo"));
    redo_->setToolTip(L("Redo"));
    redo_->setAccessibleName(L("Redo"));
    hide_->setToolTip(L("Hide emails, phone numbers, card numbers, keys and tokens (⇧⌘R)"));
    hide_->setAccessibleName(L("Hide private details"));
    background_->setText(L("Background"));
    background_->setToolTip(L("Set the picture on a background (⌘B)"));
    watermark_->setText(L("Watermark"));
    watermark_->setToolTip(L("Add a watermark (⇧⌘W)"));
    pin_->setToolTip(L("Pin to screen"));
    pin_->setAccessibleName(L("Pin to screen"));
    save_->setText(L("Save…"));
    copy_->setText(L("Copy"));
    done_->setText(L("Done"));
    export_->setText(L("Export PNG…"));
    cropHint_->setText(L("Drag to choose what to keep; drag inside to move it, or a corner to resize."));
    cropReset_->setText(L("Reset"));
    cropDone_->setText(L("Done"));
    fitToolbarTitles();
}

void AnnotationEditorView::fitToolbarTitles()
{
    int titles = 0;
    for (TitledToggle* toggle : {background_, watermark_})
        titles += toggle->titledWidth() - toggle->minimumSizeHint().width();
    // The row's minimum counts the toggles by their symbols alone.
    const bool compact = toolbar_->width() < toolbar_->layout()->minimumSize().width() + titles;
    for (TitledToggle* toggle : {background_, watermark_})
        toggle->setCompact(compact);
}

bool AnnotationEditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == toolbar_ && event->type() == QEvent::Resize)
        fitToolbarTitles();
    return QWidget::eventFilter(watched, event);
}

void AnnotationEditorView::refresh()
{
    tools_->setSelected(int(model_.tool()));
    const auto& palette = AnnotationModel::palette();
    for (std::size_t i = 0; i < swatches_.size() && i < palette.size(); ++i) {
        const bool chosen = palette[i] == model_.color();
        swatches_[i]->setRinged(chosen);
        const QString name = colorName(palette[i]);
        swatches_[i]->setToolTip(name);
        swatches_[i]->setAccessibleName(chosen ? L("%@, chosen", name) : name);
    }
    sizes_->setCurrentIndex(sizes_->findData(int(model_.size())));
    undo_->setEnabled(model_.canUndo());
    redo_->setEnabled(model_.canRedo());
    hide_->setEnabled(!model_.redacting());
    static_cast<QStackedLayout*>(hide_->parentWidget()->layout())->setCurrentIndex(model_.redacting() ? 1 : 0);
    background_->setChecked(model_.backdrop().has_value());
    watermark_->setChecked(model_.watermark().has_value());

    cropBar_->setVisible(model_.tool() == AnnotationTool::crop);
    cropReset_->setEnabled(model_.edit().crop.has_value());
    retypeBar_->setVisible(model_.tool() == AnnotationTool::retext);
    const auto& lines = model_.textLines();
    retypeSpinner_->setVisible(model_.readingText());
    retypeStatus_->setText(model_.readingText() ? L("Reading the text in the picture…")
                               : !lines || !lines->empty()
                               ? L("Click a line to change its words, then Return. Leave it empty to erase it; ⌘-drag moves new words.")
                               : L("No text found in this picture."));
}

} // namespace quillmere
