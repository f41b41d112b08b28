#include "app/shelf/ShelfView.h"

#include "app/base/L.h"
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
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace quillmere {

namespace {

constexpr double headerHeight = 32;
constexpr double searchWidth = 210;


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
    if (chosen_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    const QColor ink = chosen_ ? QColor(Qt::black) : shelftext::white(0.7);
    shelftext::paintSymbol(painter, symbol_, QRectF(10, box.center().y() - 6.5, 13, 13), ink);
    const QFont font = shelftext::font(11.5, shelftext::semibold, this);
    shelftext::paintLine(painter, QPointF(28, box.center().y() - QFontMetricsF(font).height() / 2), box.width() - 36, text(),
                         font, ink);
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
        shelftext::paintSymbol(painter, "pause.circle.fill", QRectF(10, box.center().y() - 6.5, 13, 13), orange);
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
        shelftext::paintSymbol(painter, "chevron.down", QRectF(box.right() - 21, box.center().y() - 5.5, 11, 11), shelftext::white(0.8));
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

    ticker_.setInterval(16);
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
        hints_->setHints(shelfHints(model_, state_.quickLook(), localization_));
        update();
    });
    connect(&model_, &ClipboardViewModel::filterChanged, this, [this] { refreshChips(); refreshItems(); });
    connect(&model_, &ClipboardViewModel::collectionChanged, this, [this] { refreshChips(); });
    connect(&model_, &ClipboardViewModel::collectionsChanged, this, [this] { rebuildChips(); });
    connect(&model_, &ClipboardViewModel::pausedChanged, this, [this] { relayout(); });
    connect(&model_, &ClipboardViewModel::canPasteDirectlyChanged, this,
            [this] { hints_->setHints(shelfHints(model_, state_.quickLook(), localization_)); });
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
    return effects::referenceSeconds();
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
    tick();
}

void ShelfView::finishAnimations()
{
    const double t = now();
    for (Tween* tween : {&ribbonWidth_, &ribbonHeight_, &radius_, &shoulder_, &glow_})
        *tween = Tween{tween->to, tween->to, t, {}};
    carousel_->finishAnimations();
    relayout();
    emit shapeChanged();
    update();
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
    for (ShelfChip* chip : chips_)
        chip->show();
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
}

void ShelfView::refreshItems()
{
    const bool none = model_.items().empty();
    empty_->setSearching(!model_.query().empty() || model_.filter() != ClipFilter::all);
    carousel_->setVisible(state_.expanded() && !none);
    empty_->setVisible(state_.expanded() && none);
    hints_->setHints(shelfHints(model_, state_.quickLook(), localization_));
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
    hints_->setHints(shelfHints(model_, state_.quickLook(), localization_));
    relayout();
}

void ShelfView::relayout()
{
    const ShelfGeometry& g = state_.geometry;
    const QRectF ribbon = ribbonRect();
    const double w = g.contentWidth();
    const double left = (width() - w) / 2;
    const bool open = state_.expanded();
    const bool shown = open && state_.contentVisible();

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
    }
    const QSize hintSize = hints_->sizeHint();
    hints_->setGeometry(int(left), int(ribbon.bottom() - 12 - hintSize.height()), int(w), hintSize.height());
    hints_->setVisible(shown);

    const double peekWidth = std::max(380.0, g.notch.width() + 180) - 40;
    peekRow_->setGeometry(int((width() - peekWidth) / 2), int(g.menuBar), int(peekWidth), 62);
    peekRow_->setVisible(!open && state_.peek().has_value());
    update();
}

void ShelfView::resizeEvent(QResizeEvent*)
{
    relayout();
    emit shapeChanged();
}

void ShelfView::tick()
{
    const double t = now();
    bool running = false;
    for (const Tween* tween : {&ribbonWidth_, &ribbonHeight_, &radius_, &shoulder_, &glow_})
        running = running || tween->running(t);
    if (running)
        relayout();
    running = running || static_cast<BurstLayer*>(burstLayer_)->running();
    // The aurora drifts while the open shelf shows and motion is allowed.
    running = running || (state_.expanded() && state_.contentVisible() && state_.motion && isVisible());
    burstLayer_->update();
    update();
    emit shapeChanged();
    if (running && !ticker_.isActive())
        ticker_.start();
    else if (!running)
        ticker_.stop();
}

void ShelfView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = now();
    const QRectF ribbon = ribbonRect();
    const bool open = state_.expanded();
    const QPainterPath shape =
        effects::ribbonPath(rect(), ribbon.width(), ribbon.height(), radius_.value(t), shoulder_.value(t));
    const double glow = std::clamp(glow_.value(t), 0.0, 1.0);

    effects::paintShadow(painter, shape, QColor(0, 0, 0, qRound((open ? 0.55 : 0.3) * 255)), open ? 40 : 12, QPointF(0, 18));
    const QColor tintColour = tint();
    if (open && glow > 0) {
        QColor halo = tintColour;
        halo.setAlphaF(float(0.25 * glow));
        effects::paintShadow(painter, shape, halo, 60, QPointF(0, 30));
    }
    painter.fillPath(shape, Qt::black);
    if (open) {
        painter.save();
        painter.setClipPath(shape);
        painter.translate(ribbon.topLeft());
        painter.setOpacity(glow);
        effects::paintAurora(painter, ribbon.size(), tintColour, state_.motion ? t : 0);
        painter.setOpacity(1);
        effects::paintGrain(painter, ribbon.size());
        painter.restore();
    }
    QLinearGradient rim(QPointF(0, 0), QPointF(0, ribbon.height()));
    rim.setColorAt(0, Qt::transparent);
    rim.setColorAt(1, shelftext::white(0.16));
    painter.setPen(QPen(QBrush(rim), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    if (!(open && state_.contentVisible()))
        return;
    // The search capsule and the chips' tray behind their widgets.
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
    shelftext::paintSymbol(painter, "magnifyingglass", QRectF(capsule.left() + 12, capsule.center().y() - 7, 14, 14), shelftext::white(0.5));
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
