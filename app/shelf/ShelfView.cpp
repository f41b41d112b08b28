#include "app/shelf/ShelfView.h"

#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/ShortcutText.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/CollectionMenus.h"
#include "app/kit/DecorativeEffects.h"
#include "app/shelf/QuickLook.h"
#include "app/shelf/ShelfCarousel.h"
#include "app/shelf/ShelfItemMenu.h"
#include "app/shelf/ShelfLooks.h"
#include "app/shelf/ShelfSmallViews.h"
#include "app/shelf/ShelfState.h"
#include "app/shelf/ShelfText.h"
#include "platform/desktop/SymbolImages.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace quillmere {

namespace {

constexpr double headerHeight = 32;
constexpr double searchWidth = 210;
constexpr int fastTick = 16;

// A widget of the column at that opacity; at rest it keeps no effect.
void fade(QWidget* widget, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (opacity >= 1) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::max(0.0, opacity));
}

QPainterPath capsule(const QRectF& box)
{
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    return path;
}


struct FilterChipRow {
    ClipFilter filter;
    const char* title;
    const char* symbol;
};

constexpr std::array<FilterChipRow, 6> filterChips{{
    {ClipFilter::all, "All", "tray.full"},
    {ClipFilter::text, "Text", "text.alignleft"},
    {ClipFilter::link, "Links", "link"},
    {ClipFilter::image, "Images", "photo"},
    {ClipFilter::files, "Files", "doc"},
    {ClipFilter::pinned, "Pinned", "pin"},
}};

// The sparks over the cards, above the row.
class BurstLayer final : public QWidget {
public:
    BurstLayer(ShelfState& state, QWidget* parent) : QWidget(parent), state_(state)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    bool running() const
    {
        const auto& burst = state_.burst();
        return burst && effects::referenceSeconds() - burst->start < 0.7;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto& burst = state_.burst();
        if (!burst)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        effects::paintSparkBurst(painter, size(), burst->colour, 34, 0.7, effects::referenceSeconds() - burst->start);
    }

private:
    ShelfState& state_;
};

// A capsule button painted by hand: the paused badge and "All history".
class CapsuleButton final : public QAbstractButton {
public:
    std::function<void(QPainter&, const QRectF&)> paint;
    std::function<QSize()> size;
    shelftext::SymbolCache symbols;

    explicit CapsuleButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return size ? size() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (paint)
            paint(painter, rect());
    }
};


} // namespace

ShelfChip::ShelfChip(const QString& title, std::string symbol, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol))
{
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void ShelfChip::setChosen(bool chosen)
{
    if (chosen_ == chosen)
        return;
    chosen_ = chosen;
    update();
}

QSize ShelfChip::sizeHint() const
{
    const QFont font = shelftext::font(11.5, shelftext::semibold, this);
    const double w = 10 + 13 + 5 + QFontMetricsF(font).horizontalAdvance(text()) + 10;
    return QSize(int(std::ceil(w)), 26);
}

void ShelfChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const QFont font = shelftext::font(11.5, shelftext::semibold, this);
    const auto paintTitle = [&](QPainter& on, const QColor& ink) {
        symbols_.paint(on, symbol_, QRectF(10, box.center().y() - 6.5, 13, 13), ink);
        shelftext::paintLine(on, QPointF(28, box.center().y() - QFontMetricsF(font).height() / 2), box.width() - 36,
                             text(), font, ink);
    };
    const std::optional<QRectF> lit = highlight();
    const bool under = lit && lit->intersects(box);
    const QString look = text() + QChar(1)
        + (under ? QString("%1 %2 %3 %4").arg(lit->left()).arg(lit->top()).arg(lit->width()).arg(lit->height()) : QString());
    // Repainted mostly for the light moving beneath it: kept as a picture.
    drawing_.paint(painter, box.size(), look, [&](QPainter& picture) {
        if (!under) {
            paintTitle(picture, shelftext::white(0.7));
            return;
        }
        // Black over the highlight, faint white beside it.
        QPainterPath outside;
        outside.addRect(box);
        picture.save();
        picture.setClipPath(outside.subtracted(capsule(*lit)));
        paintTitle(picture, shelftext::white(0.7));
        picture.restore();
        picture.setClipPath(capsule(*lit));
        paintTitle(picture, Qt::black);
    });
}

ShelfView::ShelfView(ClipboardViewModel& model, ShelfState& state, Localization& localization,
                     std::function<void()> onBackgroundClick, std::function<void()> onOpenFullHistory, QWidget* parent)
    : QWidget(parent),
      model_(model),
      state_(state),
      localization_(localization),
      onBackgroundClick_(std::move(onBackgroundClick)),
      onOpenFullHistory_(std::move(onOpenFullHistory)),
      actions_(model, state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const auto text = [this](const char* key) { return localizedString(localization_, key, {}); };

    search_ = new QLineEdit(this);
    search_->setFrame(false);
    search_->setPlaceholderText(text("Type to search"));
    search_->setFont(shelftext::font(14, shelftext::medium, search_));
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; }"));
    QPalette palette = search_->palette();
    palette.setColor(QPalette::PlaceholderText, shelftext::white(0.35));
    palette.setColor(QPalette::Text, Qt::white);
    search_->setPalette(palette);
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& query) { model_.setQuery(query.toStdString()); });
    connect(&model_, &ClipboardViewModel::queryChanged, this, [this] {
        const QString query = QString::fromStdString(model_.query());
        if (search_->text() != query)
            search_->setText(query);
    });

    auto* paused = new CapsuleButton(this);
    paused->setToolTip(text("New copies are not saved while recording is paused. Click to resume."));
    paused->size = [paused, this] {
        const QFont font = shelftext::font(11, shelftext::semibold, paused);
        const QFontMetricsF m(font);
        const double w = 10 + 13 + 6 + m.horizontalAdvance(localizedString(localization_, "Recording paused", {})) + 6
                         + 16 + m.horizontalAdvance(localizedString(localization_, "Resume", {})) + 3;
        return QSize(int(std::ceil(w)), 26);
    };
    paused->paint = [paused, this](QPainter& painter, const QRectF& box) {
        const QColor orange(255, 149, 0);
        QColor faint = orange;
        faint.setAlphaF(0.14f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(faint);
        painter.drawRoundedRect(box, 13, 13);
        const QFont font = shelftext::font(11, shelftext::semibold, paused);
        const QFontMetricsF m(font);
        paused->symbols.paint(painter, "pause.circle.fill", QRectF(10, box.center().y() - 6.5, 13, 13), orange);
        const QString label = localizedString(localization_, "Recording paused", {});
        shelftext::paintLine(painter, QPointF(29, box.center().y() - m.height() / 2), m.horizontalAdvance(label) + 1, label,
                             font, orange);
        const QString resume = localizedString(localization_, "Resume", {});
        const QRectF pill(29 + m.horizontalAdvance(label) + 6, box.center().y() - 10, m.horizontalAdvance(resume) + 16, 20);
        painter.setBrush(orange);
        painter.drawRoundedRect(pill, 10, 10);
        shelftext::paintLine(painter, QPointF(pill.left() + 8, pill.center().y() - m.height() / 2), pill.width(), resume,
                             font, Qt::black);
    };
    connect(paused, &QAbstractButton::clicked, this, [this] { model_.preferences().setPaused(false); });
    paused_ = paused;

    auto* full = new CapsuleButton(this);
    full->setToolTip(text("Open the full history list (⌘H)"));
    full->size = [full, this] {
        const QFont font = shelftext::font(11, shelftext::semibold, full);
        return QSize(int(std::ceil(10 + QFontMetricsF(font).horizontalAdvance(localizedString(localization_, "All history", {}))
                                   + 5 + 11 + 10)),
                     26);
    };
    full->paint = [full, this](QPainter& painter, const QRectF& box) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shelftext::white(0.08));
        painter.drawRoundedRect(box, 13, 13);
        const QFont font = shelftext::font(11, shelftext::semibold, full);
        const QFontMetricsF m(font);
        const QString label = localizedString(localization_, "All history", {});
        shelftext::paintLine(painter, QPointF(10, box.center().y() - m.height() / 2), m.horizontalAdvance(label) + 1, label,
                             font, shelftext::white(0.8));
        full->symbols.paint(painter, "chevron.down", QRectF(box.right() - 21, box.center().y() - 5.5, 11, 11), shelftext::white(0.8));
    };
    connect(full, &QAbstractButton::clicked, this, [this] { onOpenFullHistory_(); });
    fullHistory_ = full;

    carousel_ = new ShelfCarousel(actions_, localization_, this);
    carousel_->onMenu = [this](const ClipItem& item, QPoint global) {
        ShelfItemMenu::make(item, actions_, localization_, this)->popup(global);
    };
    empty_ = new EmptyShelf(localization_, this);
    burstLayer_ = new BurstLayer(state_, this);
    hints_ = new ShelfHints(this);
    peekRow_ = new PeekRow(model_.service(), localization_, this);

    ticker_.setSingleShot(true);
    connect(&ticker_, &QTimer::timeout, this, &ShelfView::tick);

    connect(&state_, &ShelfState::expandedChanged, this, [this](bool, const ShelfAnimation& a) { retargetRibbon(a); });
    connect(&state_, &ShelfState::peekChanged, this, [this](const std::optional<ClipItem>& peek, const ShelfAnimation& a) {
        if (peek) {
            // The chord that opens the history now: the user may have changed or cleared it.
            const QString chord =
                chordText(model_.preferences().defaults(), ShortcutAction::clipboardHistory, QString(), localization_);
            peekRow_->setHistoryChord(chord.isEmpty() ? std::nullopt : std::optional(chord));
            peekRow_->setItem(*peek);
        }
        retargetRibbon(a);
    });
    connect(&state_, &ShelfState::contentVisibleChanged, this, [this](bool visible, const ShelfAnimation& a) {
        glow_.retarget(visible ? 1 : 0, now(), a);
        relayout();
        tick();
    });
    connect(&state_, &ShelfState::quickLookChanged, this, [this](bool, const ShelfAnimation& a) {
        refreshQuickLook();
        refreshHints(a);
        retargetRibbon(a);
    });
    connect(&state_, &ShelfState::burstChanged, this, [this] { tick(); });
    connect(&state_, &ShelfState::focusSearchChanged, this, [this] {
        window()->activateWindow();
        search_->setFocus(Qt::OtherFocusReason);
    });
    connect(&model_, &ClipboardViewModel::itemsChanged, this, [this] { refreshItems(); });
    connect(&model_, &ClipboardViewModel::selectedIDChanged, this, [this] {
        refreshQuickLook();
        retargetRibbon(state_.quickLook() && state_.motion ? ShelfAnimation::spring(0.34, 0.86) : ShelfAnimation{});
        refreshHints(actions_.selectionAnimation());
        update();
    });
    connect(&model_, &ClipboardViewModel::filterChanged, this, [this] { refreshChips(); refreshItems(); });
    connect(&model_, &ClipboardViewModel::collectionChanged, this, [this] { refreshChips(); });
    connect(&model_, &ClipboardViewModel::collectionsChanged, this, [this] { rebuildChips(); });
    connect(&model_, &ClipboardViewModel::pausedChanged, this, [this] { relayout(); });
    connect(&model_, &ClipboardViewModel::canPasteDirectlyChanged, this, [this] { refreshHints({}); });
    connect(&localization_, &Localization::changed, this, [this] {
        search_->setPlaceholderText(localizedString(localization_, "Type to search", {}));
        rebuildChips();
        refreshItems();
    });

    rebuildChips();
    const QSizeF size = ribbonSize();
    ribbonWidth_ = Tween{size.width(), size.width(), now(), {}};
    ribbonHeight_ = Tween{size.height(), size.height(), now(), {}};
    radius_ = Tween{cornerRadius(), cornerRadius(), now(), {}};
    shoulder_ = Tween{shoulder(), shoulder(), now(), {}};
    glow_ = Tween{state_.contentVisible() ? 1.0 : 0.0, state_.contentVisible() ? 1.0 : 0.0, now(), {}};
    refreshItems();
}

ShelfView::~ShelfView() = default;

QuickLookView* ShelfView::quickLook() const
{
    return quickLook_;
}

double ShelfView::now() const
{
    return MenuBarClock::shared().now();
}

QSizeF ShelfView::ribbonSize() const
{
    const ShelfGeometry& g = state_.geometry;
    if (state_.peek() && !state_.expanded())
        return {std::max(380.0, g.notch.width() + 180), g.menuBar + 62};
    if (!state_.expanded())
        return g.notch;
    if (!state_.quickLook())
        return {g.contentWidth(), g.menuBar + 300};
    return {g.contentWidth(), g.quickLookHeight(model_.selected(), model_.service())};
}

double ShelfView::cornerRadius() const
{
    return state_.expanded() || state_.peek() ? 30 : 14;
}

double ShelfView::shoulder() const
{
    return state_.expanded() ? 16 : 8;
}

QColor ShelfView::tint() const
{
    const auto selected = model_.selected();
    return selected ? looks::accent(ClipLook::of(*selected)) : looks::idleTint();
}

QString ShelfView::countText() const
{
    const auto count = model_.items().size();
    if (count == 1)
        return localizedString(localization_, "1 item", {});
    return localizedString(localization_, "%d items", {int(count)});
}

QRectF ShelfView::ribbonRect() const
{
    // At rest the ribbon follows the state as it is now, unpublished
    // geometry included; while it morphs, the animation decides.
    const double t = now();
    const bool moving = ribbonWidth_.running(t) || ribbonHeight_.running(t);
    const QSizeF size = moving ? QSizeF(ribbonWidth_.value(t), ribbonHeight_.value(t)) : ribbonSize();
    return QRectF((width() - size.width()) / 2, 0, size.width(), size.height());
}

QRegion ShelfView::inputRegion() const
{
    if (state_.expanded())
        return QRegion(rect());
    return QRegion(ribbonRect().toAlignedRect());
}

QRegion ShelfView::paintedRegion() const
{
    const QRectF ribbon = ribbonRect();
    const double t = now();
    const QPainterPath outline = effects::ribbonPath(rect(), ribbon.width(), ribbon.height(), radius_.value(t), shoulder_.value(t));
    return QRegion(outline.toFillPolygon().toPolygon());
}

void ShelfView::retargetRibbon(const ShelfAnimation& animation)
{
    const QSizeF size = ribbonSize();
    const double t = now();
    ribbonWidth_.retarget(size.width(), t, animation);
    ribbonHeight_.retarget(size.height(), t, animation);
    radius_.retarget(cornerRadius(), t, animation);
    shoulder_.retarget(shoulder(), t, animation);
    relayout();
    emit shapeChanged();
    tick();
}

void ShelfView::finishAnimations()
{
    const double t = now();
    for (Tween* tween : {&ribbonWidth_, &ribbonHeight_, &radius_, &shoulder_, &glow_, &chipLeft_, &chipRight_})
        *tween = Tween{tween->to, tween->to, t, {}};
    carousel_->finishAnimations();
    hints_->finishAnimations();
    relayout();
    emit shapeChanged();
    update();
}

std::optional<QRectF> ShelfView::chipHighlight() const
{
    if (!chipShown_)
        return std::nullopt;
    const double t = now();
    const QRectF any = chips_.empty() ? QRectF() : QRectF(chips_.front()->geometry());
    return QRectF(QPointF(chipLeft_.value(t), any.top()), QPointF(chipRight_.value(t), any.bottom()));
}

double ShelfView::contentOpacity() const
{
    return state_.expanded() ? std::clamp(glow_.value(now()), 0.0, 1.0) : 0.0;
}

QRect ShelfView::chipsArea() const
{
    QRect area;
    for (const ShelfChip* chip : chips_)
        area = area.united(chip->geometry());
    return area.adjusted(-4, -4, 4, 4);
}

void ShelfView::retargetChipHighlight()
{
    const auto chosen = std::ranges::find_if(chips_, &ShelfChip::chosen);
    const bool shown = chosen != chips_.end();
    const double t = now();
    if (!shown) {
        chipShown_ = false;
        return;
    }
    const QRectF target((*chosen)->geometry());
    if (chipShown_ && chipLeft_.to == target.left() && chipRight_.to == target.right())
        return;
    // The highlight slides while the header shows; out of sight it just goes there.
    const bool slides = chipShown_ && contentOpacity() > 0;
    const ShelfAnimation by = slides ? chipMotion : ShelfAnimation{};
    if (slides) {
        chipLeft_.retarget(target.left(), t, by);
        chipRight_.retarget(target.right(), t, by);
    } else {
        chipLeft_ = Tween{target.left(), target.left(), t, {}};
        chipRight_ = Tween{target.right(), target.right(), t, {}};
    }
    chipShown_ = true;
    update(chipsArea());
    tick();
}

void ShelfView::refreshHints(const ShelfAnimation& animation)
{
    hints_->setHints(shelfHints(model_, state_.quickLook(), localization_), animation);
    tick();
}

void ShelfView::rebuildChips()
{
    for (ShelfChip* chip : chips_)
        chip->deleteLater();
    chips_.clear();
    for (const FilterChipRow& row : filterChips) {
        auto* chip = new ShelfChip(localizedString(localization_, row.title, {}), row.symbol, this);
        const ClipFilter filter = row.filter;
        connect(chip, &QAbstractButton::clicked, this, [this, filter] {
            model_.setCollection(std::nullopt);
            model_.setFilter(filter);
        });
        chip->setProperty("filter", int(filter));
        chips_.push_back(chip);
    }
    const auto& collections = model_.collections();
    for (std::size_t i = 0; i < collections.size() && i < 6; ++i) {
        const ClipCollection& collection = collections[i];
        auto* chip = new ShelfChip(QString::fromStdString(collection.name), collection.symbol, this);
        chip->setToolTip(localizedString(localization_, "%d items", {collection.count}));
        const std::int64_t id = collection.id;
        chip->setProperty("collection", qlonglong(id));
        connect(chip, &QAbstractButton::clicked, this, [this, id] { model_.setCollection(id); });
        chip->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(chip, &QWidget::customContextMenuRequested, this, [this, chip, collection](QPoint at) {
            auto* menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            CollectionChipMenu::fill(*menu, collection, model_, localization_);
            menu->popup(chip->mapToGlobal(at));
        });
        chips_.push_back(chip);
    }
    for (ShelfChip* chip : chips_) {
        chip->highlight = [this, chip]() -> std::optional<QRectF> {
            const auto lit = chipHighlight();
            return lit ? std::optional(lit->translated(-QPointF(chip->pos()))) : std::nullopt;
        };
        chip->show();
    }
    // New chips: the highlight starts where the chosen one is.
    chipShown_ = false;
    refreshChips();
    relayout();
}

void ShelfView::refreshChips()
{
    for (ShelfChip* chip : chips_) {
        const QVariant collection = chip->property("collection");
        if (collection.isValid())
            chip->setChosen(model_.collection() == collection.toLongLong());
        else
            chip->setChosen(!model_.collection() && int(model_.filter()) == chip->property("filter").toInt());
    }
    retargetChipHighlight();
}

void ShelfView::refreshItems()
{
    const bool none = model_.items().empty();
    empty_->setSearching(!model_.query().empty() || model_.filter() != ClipFilter::all);
    carousel_->setVisible(state_.expanded() && !none);
    empty_->setVisible(state_.expanded() && none);
    refreshHints({});
    refreshQuickLook();
    relayout();
    update();
}

void ShelfView::refreshQuickLook()
{
    const auto selected = model_.selected();
    const bool wanted = state_.expanded() && state_.quickLook() && selected;
    if (quickLook_ && (!wanted || !(quickLook_->item() == *selected))) {
        quickLook_->hide();
        quickLook_->deleteLater();
        quickLook_ = nullptr;
    }
    if (wanted && !quickLook_) {
        quickLook_ = new QuickLookView(*selected, model_.service(), localization_, this);
        quickLook_->show();
    }
    relayout();
}

void ShelfView::relayout()
{
    const ShelfGeometry& g = state_.geometry;
    const QRectF ribbon = ribbonRect();
    const double w = g.contentWidth();
    const double left = (width() - w) / 2;
    const bool open = state_.expanded();
    // The column fades as the content comes and goes.
    const double reveal = contentOpacity();
    const bool shown = open && reveal > 0;

    // Header, left to right; the right group from the far end.
    const double top = g.menuBar + 10;
    search_->setGeometry(int(left + 26 + 12 + 14 + 7), int(top), int(searchWidth), int(headerHeight));
    double x = left + 26 + 12 + 14 + 7 + searchWidth + 12 + 14 + 3;
    bool divided = false;
    for (ShelfChip* chip : chips_) {
        // The divider between the filters and the collections.
        if (!divided && chip->property("collection").isValid()) {
            x += 9;
            divided = true;
        }
        const QSize size = chip->sizeHint();
        chip->setGeometry(int(x), int(top + (headerHeight - size.height()) / 2), size.width(), size.height());
        x += size.width() + 2;
        chip->setVisible(shown);
    }
    double right = left + w - 26;
    const QSize fullSize = fullHistory_->sizeHint();
    right -= fullSize.width();
    fullHistory_->setGeometry(int(right), int(top + (headerHeight - fullSize.height()) / 2), fullSize.width(),
                              fullSize.height());
    fullHistory_->setVisible(shown);
    const QFont countFont = shelftext::font(11, shelftext::medium, this);
    right -= 14 + QFontMetricsF(countFont).horizontalAdvance(countText());
    if (model_.paused()) {
        const QSize pausedSize = paused_->sizeHint();
        right -= 14 + pausedSize.width();
        paused_->setGeometry(int(right), int(top + (headerHeight - pausedSize.height()) / 2), pausedSize.width(),
                             pausedSize.height());
    }
    paused_->setVisible(shown && model_.paused());
    search_->setVisible(shown);

    const double zone = state_.quickLook() ? ShelfCarousel::quickLookZoneHeight : ShelfCarousel::zoneHeight;
    const QRect zoneRect(int(left), int(top + headerHeight), int(w), int(zone));
    carousel_->setGeometry(zoneRect);
    empty_->setGeometry(zoneRect);
    const bool none = model_.items().empty();
    carousel_->setVisible(open && !none);
    empty_->setVisible(shown && none);
    burstLayer_->setGeometry(QRect(int(zoneRect.center().x() - 210), int(zoneRect.center().y() - 150), 420, 300));
    burstLayer_->raise();

    if (quickLook_) {
        const double height = g.previewHeight(model_.selected(), model_.service());
        quickLook_->setGeometry(int(left + 26), zoneRect.bottom() + 1, int(w - 52), int(height));
        quickLook_->setVisible(shown);
        fade(quickLook_, reveal);
    }
    const QSize hintSize = hints_->sizeHint();
    hints_->setGeometry(int(left), int(ribbon.bottom() - 12 - hintSize.height()), int(w), hintSize.height());
    hints_->setVisible(shown);
    for (QWidget* part : std::initializer_list<QWidget*>{search_, paused_, fullHistory_, carousel_, empty_, hints_})
        fade(part, reveal);
    for (ShelfChip* chip : chips_)
        fade(chip, reveal);

    const double peekWidth = std::max(380.0, g.notch.width() + 180) - 40;
    peekRow_->setGeometry(int((width() - peekWidth) / 2), int(g.menuBar), int(peekWidth), 62);
    peekRow_->setVisible(!open && state_.peek().has_value());
    retargetChipHighlight();
    update();
}

void ShelfView::resizeEvent(QResizeEvent*)
{
    relayout();
    emit shapeChanged();
}

void ShelfView::showEvent(QShowEvent*)
{
    // What drifts only while shown starts again.
    tick();
}

void ShelfView::tick()
{
    const double t = now();
    const bool shaping = ribbonWidth_.running(t) || ribbonHeight_.running(t) || radius_.running(t) || shoulder_.running(t);
    const bool fading = glow_.running(t);
    const bool sliding = chipLeft_.running(t) || chipRight_.running(t);
    const bool hinting = hints_->fading(t);
    const bool bursting = static_cast<BurstLayer*>(burstLayer_)->running();
    // Each moving part repaints only itself, once more when it stops.
    const bool wasShaping = std::exchange(shaping_, shaping);
    const bool wasFading = std::exchange(fading_, fading);
    const bool wasSliding = std::exchange(sliding_, sliding);
    const bool wasBursting = std::exchange(bursting_, bursting);
    const bool wasHinting = std::exchange(hinting_, hinting);
    if (shaping || fading || wasShaping || wasFading) {
        relayout();
        update();
        if (shaping || wasShaping)
            emit shapeChanged();
    } else if (sliding || wasSliding) {
        update(chipsArea());
    }
    if (hinting || wasHinting)
        hints_->update();
    if (bursting || wasBursting)
        burstLayer_->update();
    // The aurora drifts a step at a time while the open shelf shows.
    const bool drifting = state_.expanded() && state_.contentVisible() && state_.motion && isVisible();
    if (drifting) {
        const double frame = effects::Aurora::frameTime(effects::referenceSeconds());
        if (frame != auroraFrame_) {
            auroraFrame_ = frame;
            update(ribbonRect().toAlignedRect());
        }
    }
    if (shaping || fading || sliding || hinting || bursting)
        scheduleTick(true);
    else if (drifting)
        scheduleTick(false);
    else
        ticker_.stop();
}

void ShelfView::scheduleTick(bool soon)
{
    if (soon) {
        ticker_.start(fastTick);
        return;
    }
    // Just after the aurora's next step.
    const double t = effects::referenceSeconds();
    const double next = effects::Aurora::frameTime(t) + 1 / effects::Aurora::framesPerSecond;
    ticker_.start(std::max(1, static_cast<int>(std::ceil((next - t) * 1000)) + 1));
}

void ShelfView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = now();
    const QRectF ribbon = ribbonRect();
    const bool open = state_.expanded();
    const QPainterPath shape =
        effects::ribbonPath(rect(), ribbon.width(), ribbon.height(), radius_.value(t), shoulder_.value(t));
    const double glow = open ? contentOpacity() : 0;

    // The shadows show only around the ribbon: its black body covers the
    // rest, up to its edges where they fall on whole device pixels.
    const double ratio = painter.device()->devicePixelRatioF();
    const auto whole = [ratio](double x) { return std::abs(x * ratio - std::round(x * ratio)) < 1e-6; };
    const double side = whole(ribbon.left()) && whole(ribbon.right()) ? 0 : 1;
    const QRectF body = ribbon.adjusted(side, 0, -side, -std::max(radius_.value(t), 1.0));
    const QColor tintColour = tint();
    if (!body.contains(QRectF(event->rect()))) {
        shadow_.paint(painter, shape, QColor(0, 0, 0, qRound((open ? 0.55 : 0.3) * 255)), open ? 40 : 12, QPointF(0, 18),
                      body);
        if (glow > 0) {
            QColor halo = tintColour;
            halo.setAlphaF(0.25f);
            painter.setOpacity(glow);
            halo_.paint(painter, shape, halo, 60, QPointF(0, 30), body);
            painter.setOpacity(1);
        }
    }

    // While the ribbon keeps its shape its body is one picture, drawn anew
    // only for the aurora's next step: the light running round a card
    // repaints a small area many times a second.
    if (!open || shaping_ || fading_) {
        body_.clear();
        header_.clear();
        paintBody(painter, shape, ribbon, tintColour, glow);
        paintHeader(painter, glow);
        return;
    }
    const double bodyLook[] = {double(width()), double(height()), ratio, ribbon.left(), ribbon.width(), ribbon.height(),
                               radius_.value(t), shoulder_.value(t), glow, double(tintColour.rgba()),
                               state_.motion ? effects::Aurora::frameTime(effects::referenceSeconds()) : 0};
    body_.paint(painter, shape.boundingRect(), CachedDrawing::look(bodyLook),
                [&](QPainter& picture) { paintBody(picture, shape, ribbon, tintColour, glow); },
                CachedDrawing::Thread::pool);
    // The header's own drawing, only where it is repainted, and kept as a
    // picture while it looks the same.
    const ShelfGeometry& g = state_.geometry;
    const QRectF band((width() - g.contentWidth()) / 2, g.menuBar + 10 - 2, g.contentWidth(), headerHeight + 4);
    if (glow <= 0 || !QRectF(event->rect()).intersects(band))
        return;
    const std::optional<QRectF> lit = chipHighlight();
    std::vector<double> headerLook{glow, search_->hasFocus() ? 1.0 : 0.0, double(fullHistory_->geometry().left()),
                                   lit ? lit->left() : -1, lit ? lit->right() : -1};
    for (const ShelfChip* chip : chips_)
        headerLook.insert(headerLook.end(), {double(chip->geometry().left()), double(chip->geometry().right())});
    header_.paint(painter, band, CachedDrawing::look(headerLook) + countText(),
                  [&](QPainter& picture) { paintHeader(picture, glow); });
}

void ShelfView::paintBody(QPainter& painter, const QPainterPath& shape, const QRectF& ribbon, const QColor& tintColour,
                          double glow)
{
    painter.fillPath(shape, Qt::black);
    if (state_.expanded()) {
        painter.save();
        painter.setClipPath(shape);
        painter.translate(ribbon.topLeft());
        painter.setOpacity(glow);
        aurora_.paint(painter, ribbon.size(), tintColour, state_.motion ? effects::referenceSeconds() : 0);
        painter.setOpacity(1);
        grain_.paint(painter, ribbon.size());
        painter.restore();
    }
    QLinearGradient rim(QPointF(0, 0), QPointF(0, ribbon.height()));
    rim.setColorAt(0, Qt::transparent);
    rim.setColorAt(1, shelftext::white(0.16));
    painter.setPen(QPen(QBrush(rim), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void ShelfView::paintHeader(QPainter& painter, double glow)
{
    if (glow <= 0)
        return;
    // The search capsule, the chips' tray and highlight and the count, fading with the column.
    painter.setOpacity(glow);
    const ShelfGeometry& g = state_.geometry;
    const double left = (width() - g.contentWidth()) / 2;
    const double top = g.menuBar + 10;
    const QRectF capsule(left + 26, top, 12 + 14 + 7 + searchWidth + 12, headerHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shelftext::white(0.08));
    painter.drawRoundedRect(capsule, 16, 16);
    painter.setPen(QPen(shelftext::white(search_->hasFocus() ? 0.22 : 0.08), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
    symbols_.paint(painter, "magnifyingglass", QRectF(capsule.left() + 12, capsule.center().y() - 7, 14, 14), shelftext::white(0.5));
    if (!chips_.empty()) {
        QRectF tray;
        for (ShelfChip* chip : chips_)
            tray = tray.united(QRectF(chip->geometry()));
        tray.adjust(-3, -3, 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shelftext::white(0.06));
        painter.drawRoundedRect(tray, tray.height() / 2, tray.height() / 2);
        const auto firstCollection = std::ranges::find_if(chips_, [](ShelfChip* c) { return c->property("collection").isValid(); });
        if (firstCollection != chips_.end()) {
            const double x = (*firstCollection)->geometry().left() - 5.5;
            painter.fillRect(QRectF(x, tray.center().y() - 8, 1, 16), shelftext::white(0.15));
        }
        if (const auto lit = chipHighlight()) {
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(*lit, lit->height() / 2, lit->height() / 2);
        }
    }
    const QFont countFont = shelftext::font(11, shelftext::medium, this);
    const QString count = countText();
    const double countWidth = QFontMetricsF(countFont).horizontalAdvance(count);
    shelftext::paintLine(painter,
                         QPointF(fullHistory_->geometry().left() - 14 - countWidth,
                                 top + (headerHeight - QFontMetricsF(countFont).height()) / 2),
                         countWidth + 1, count, countFont, shelftext::white(0.45));
}

void ShelfView::mousePressEvent(QMouseEvent* event)
{
    // Beside an open shelf a click closes it; otherwise it is not ours.
    if (state_.expanded() && !effects::ribbonPath(rect(), ribbonRect().width(), ribbonRect().height(), radius_.value(now()),
                                                  shoulder_.value(now()))
                                  .contains(event->position())) {
        onBackgroundClick_();
        return;
    }
    event->ignore();
}

} // namespace quillmere
