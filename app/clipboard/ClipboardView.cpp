#include "app/clipboard/ClipboardView.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/base/QuillmereLocale.h"
#include "app/base/ShortcutText.h"
#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipListView.h"
#include "app/clipboard/ClipPreview.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/HistoryViews.h"
#include "app/clipboard/Paster.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillmere {

namespace {

QFrame* divider(Qt::Orientation orientation)
{
    auto* line = new QFrame;
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

QString ClipboardView::filterTitle(ClipFilter filter, Localization& localization)
{
    const char* key = "All";
    switch (filter) {
    case ClipFilter::all: key = "All"; break;
    case ClipFilter::text: key = "Text"; break;
    case ClipFilter::link: key = "Links"; break;
    case ClipFilter::image: key = "Images"; break;
    case ClipFilter::files: key = "Files"; break;
    case ClipFilter::pinned: key = "Pinned"; break;
    }
    return localizedString(localization, key, {});
}

const char* ClipboardView::filterSymbol(ClipFilter filter)
{
    switch (filter) {
    case ClipFilter::all: return "tray.full";
    case ClipFilter::text: return "text.alignleft";
    case ClipFilter::link: return "link";
    case ClipFilter::image: return "photo";
    case ClipFilter::files: return "doc";
    case ClipFilter::pinned: return "pin";
    }
    return "tray.full";
}

ClipboardView::ClipboardView(ClipboardViewModel& model, Localization& localization, QWidget* parent)
    : QWidget(parent), model_(model), localization_(localization)
{
    setFixedSize(fixedSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(makePausedBar());
    column->addWidget(divider(Qt::Horizontal));

    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    listColumn_ = new QStackedWidget;
    listColumn_->setFixedWidth(ClipListView::columnWidth);
    list_ = new ClipListView(model_, localization_);
    empty_ = new EmptyHistory(false, localization_);
    listColumn_->addWidget(list_);
    listColumn_->addWidget(empty_);
    main->addWidget(listColumn_);
    main->addWidget(divider(Qt::Vertical));
    previewColumn_ = new QStackedWidget;
    preview_ = new ClipPreview(model_, AppIcons::shared(), desktop::Workspace::shared(), localization_);
    previewColumn_->addWidget(new QWidget);
    previewColumn_->addWidget(preview_);
    main->addWidget(previewColumn_, 1);
    column->addLayout(main, 1);

    column->addWidget(divider(Qt::Horizontal));
    column->addWidget(makeFooter());

    connect(&model_, &ClipboardViewModel::queryChanged, this, &ClipboardView::followQuery);
    connect(&model_, &ClipboardViewModel::filterChanged, this, &ClipboardView::rebuildChips);
    connect(&model_, &ClipboardViewModel::collectionChanged, this, &ClipboardView::rebuildChips);
    connect(&model_, &ClipboardViewModel::collectionsChanged, this, &ClipboardView::rebuildChips);
    connect(&model_, &ClipboardViewModel::itemsChanged, this, &ClipboardView::followItems);
    connect(&model_, &ClipboardViewModel::selectedIDChanged, this, &ClipboardView::schedulePreview);
    connect(&model_, &ClipboardViewModel::pausedChanged, this, &ClipboardView::followPaused);
    connect(&model_, &ClipboardViewModel::canPasteDirectlyChanged, this, &ClipboardView::followDirectPaste);
    // The preferences announce a change before they hold it.
    connect(&model_.preferences(), &Preferences::pasteDirectlyChanged, this, &ClipboardView::showDirectPaste);

    retitle();
    followQuery();
    followItems();
    followPaused();
    QuillmereLocale::apply(this, localization_, [this] { retitle(); });
}

ClipboardView::~ClipboardView() = default;

QWidget* ClipboardView::makeHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(8);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    auto* glass = new QLabel;
    glass->setPixmap(desktop::symbolPixmap("magnifyingglass", 16, palette().color(QPalette::PlaceholderText),
                                           devicePixelRatioF()));
    searchRow->addWidget(glass, 0, Qt::AlignVCenter);
    search_ = new QLineEdit;
    search_->setFrame(false);
    search_->setFont(systemFont(16));
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.setQuery(text.toStdString());
    });
    searchRow->addWidget(search_, 1);
    column->addLayout(searchRow);

    chipsRow_ = new QHBoxLayout;
    chipsRow_->setSpacing(4);
    column->addLayout(chipsRow_);
    setFocusProxy(search_);
    return header;
}

QWidget* ClipboardView::makePausedBar()
{
    pausedBar_ = new QWidget;
    pausedBar_->setObjectName(QStringLiteral("pausedBar"));
    pausedBar_->setAttribute(Qt::WA_StyledBackground);
    pausedBar_->setStyleSheet(
        QStringLiteral("#pausedBar { background: rgba(255, 149, 0, 31); } #pausedBar QLabel { color: rgb(230, 126, 0); }"));
    auto* row = new QHBoxLayout(pausedBar_);
    row->setContentsMargins(14, 7, 14, 7);
    row->setSpacing(8);
    auto* symbol = new QLabel;
    symbol->setPixmap(desktop::symbolPixmap("pause.circle.fill", 12, QColor(230, 126, 0), devicePixelRatioF()));
    row->addWidget(symbol);
    auto* notice = new QLabel;
    notice->setObjectName(QStringLiteral("pausedNotice"));
    notice->setFont(systemFont(12, QFont::Medium));
    row->addWidget(notice);
    row->addStretch(1);
    resume_ = new QPushButton;
    resume_->setFocusPolicy(Qt::NoFocus);
    resume_->setFont(systemFont(11));
    connect(resume_, &QPushButton::clicked, this, [this] { model_.preferences().setPaused(false); });
    row->addWidget(resume_);
    return pausedBar_;
}

QWidget* ClipboardView::makeFooter()
{
    auto* footer = new QWidget;
    footer->setFont(systemFont(11));
    footer->setForegroundRole(QPalette::PlaceholderText);
    footerRow_ = new QHBoxLayout(footer);
    footerRow_->setContentsMargins(14, 8, 14, 8);
    footerRow_->setSpacing(14);
    allowDirectPaste_ = new QPushButton;
    allowDirectPaste_->setFlat(true);
    allowDirectPaste_->setFocusPolicy(Qt::NoFocus);
    allowDirectPaste_->setCursor(Qt::PointingHandCursor);
    allowDirectPaste_->setIcon(desktop::systemSymbol("exclamationmark.triangle"));
    allowDirectPaste_->setStyleSheet(QStringLiteral("QPushButton { border: none; color: palette(link); }"));
    connect(allowDirectPaste_, &QPushButton::clicked, this, [this] { Paster::requestPermission(allowDirectPaste_); });
    footerRow_->addWidget(allowDirectPaste_);
    footerRow_->addStretch(1);
    return footer;
}

void ClipboardView::retitle()
{
    search_->setPlaceholderText(localizedString(localization_, "Search clipboard history", {}));
    pausedBar_->findChild<QLabel*>(QStringLiteral("pausedNotice"))
        ->setText(localizedString(localization_, "Recording paused. New copies are not saved.", {}));
    resume_->setText(localizedString(localization_, "Resume Recording", {}));
    allowDirectPaste_->setText(localizedString(localization_, "Allow direct paste…", {}));
    allowDirectPaste_->setToolTip(localizedString(
        localization_,
        "Quillmere needs the Accessibility permission to paste into the front app. Without it, items are only copied.",
        {}));
    rebuildChips();
    followDirectPaste();
}

void ClipboardView::rebuildChips()
{
    // Later, not now: a chip's own click may be what rebuilds the row.
    const auto retire = [](QWidget* widget) {
        widget->hide();
        widget->deleteLater();
    };
    for (FilterChip* chip : filterChips_)
        retire(chip);
    for (FilterChip* chip : collectionChips_)
        retire(chip);
    filterChips_.clear();
    collectionChips_.clear();
    if (collectionDivider_)
        retire(collectionDivider_);
    collectionDivider_ = nullptr;
    while (QLayoutItem* item = chipsRow_->takeAt(0))
        delete item;

    for (const ClipFilter filter : allClipFilters) {
        auto* chip = new FilterChip(filterTitle(filter, localization_), filterSymbol(filter),
                                    model_.filter() == filter && !model_.collection());
        chip->setFocusPolicy(Qt::NoFocus);
        connect(chip, &QAbstractButton::clicked, this, [this, filter] {
            model_.setCollection(std::nullopt);
            model_.setFilter(filter);
        });
        chipsRow_->addWidget(chip);
        filterChips_.push_back(chip);
    }
    if (!model_.collections().empty()) {
        auto* line = divider(Qt::Vertical);
        line->setFixedHeight(14);
        collectionDivider_ = line;
        chipsRow_->addWidget(line, 0, Qt::AlignVCenter);
    }
    for (std::size_t index = 0; index < model_.collections().size(); ++index) {
        const ClipCollection& collection = model_.collections()[index];
        auto* chip = new FilterChip(QString::fromStdString(collection.name), collection.symbol,
                                    model_.collection() == collection.id);
        chip->setFocusPolicy(Qt::NoFocus);
        const std::int64_t id = collection.id;
        connect(chip, &QAbstractButton::clicked, this, [this, id] { model_.setCollection(id); });
        chip->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(chip, &QWidget::customContextMenuRequested, this, [this, chip, index](const QPoint& at) {
            const std::unique_ptr<QMenu> menu = chipMenuFor(index);
            if (menu)
                menu->exec(chip->mapToGlobal(at));
        });
        chipsRow_->addWidget(chip);
        collectionChips_.push_back(chip);
    }
    chipsRow_->addStretch(1);
}

std::unique_ptr<QMenu> ClipboardView::chipMenuFor(std::size_t collection, NamePrompt prompt)
{
    if (collection >= model_.collections().size())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    CollectionChipMenu::fill(*menu, model_.collections()[collection], model_, localization_, std::move(prompt));
    return menu;
}

void ClipboardView::followQuery()
{
    const QString query = QString::fromStdString(model_.query());
    if (search_->text() != query)
        search_->setText(query);
}

void ClipboardView::followItems()
{
    const bool empty = model_.items().empty();
    empty_->setSearching(!model_.query().empty() || model_.filter() != ClipFilter::all);
    listColumn_->setCurrentWidget(empty ? static_cast<QWidget*>(empty_) : list_);
    schedulePreview();
}

void ClipboardView::followPaused()
{
    pausedBar_->setVisible(model_.paused());
}

void ClipboardView::followDirectPaste()
{
    showDirectPaste(model_.preferences().pasteDirectly());
}

void ClipboardView::showDirectPaste(bool wanted)
{
    allowDirectPaste_->setVisible(wanted && !model_.canPasteDirectly());
    for (KeyHint* hint : hints_)
        delete hint;
    hints_.clear();
    struct Hint {
        QString keys;
        const char* label;
    };
    using namespace desktop;
    const auto keys = [this](ModifierFlags modifiers, int keyCode, std::string_view key = {}) {
        return chordText(modifiers, keyCode, key, localization_);
    };
    const Hint shown[] = {
        {keys(0, keycode::returnKey), wanted ? "Paste" : "Copy"},
        {keys(modifier::shift, keycode::returnKey), "Plain text"},
        {keys(modifier::command, -1, "1–9"), "Quick paste"},
        {keys(modifier::command, keycode::p, "p"), "Pin"},
        {keys(modifier::command, keycode::deleteKey), "Delete"},
        {keys(0, keycode::tab), "type"},
    };
    for (const Hint& each : shown) {
        auto* hint = new KeyHint(each.keys, each.label, localization_);
        footerRow_->addWidget(hint);
        hints_.push_back(hint);
    }
}

void ClipboardView::schedulePreview()
{
    if (previewPending_)
        return;
    previewPending_ = true;
    // The list repaints first; a newer selection replaces this one.
    QTimer::singleShot(0, this, [this] { settlePreview(); });
}

void ClipboardView::settlePreview()
{
    previewPending_ = false;
    const std::optional<ClipItem> selected = model_.selected();
    if (!selected) {
        previewColumn_->setCurrentIndex(0);
        return;
    }
    preview_->setItem(*selected);
    previewColumn_->setCurrentWidget(preview_);
}

} // namespace quillmere
