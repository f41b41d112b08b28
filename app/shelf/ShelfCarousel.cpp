#include "app/shelf/ShelfCarousel.h"

#include "app/base/Localization.h"
#include "app/base/MenuBarClock.h"
#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/kit/UprightDrawing.h"
#include "app/shelf/ShelfAccessibility.h"
#include "app/shelf/ShelfActions.h"
#include "app/shelf/ShelfCard.h"
#include "app/shelf/ShelfImages.h"
#include "app/shelf/ShelfLooks.h"
#include "app/shelf/ShelfSmallViews.h"
#include "app/shelf/ShelfState.h"
#include "core/history/ClipStore.h"
#include "core/support/RelativeDate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmere {

namespace {

constexpr double faceMargin = 40;
// Moving cards follow the display; the edge light alone turns at most 60
// times a second.
constexpr int movingTick = 16;
constexpr int lightTick = 17;

// A turn about the vertical axis through `anchorX`, seen with perspective.
QTransform pageTurn(double degrees, double anchorX, double centreY, double distance)
{
    const double radians = degrees * std::numbers::pi / 180;
    const QTransform turn(std::cos(radians), 0, -std::sin(radians) / distance, 0, 1, 0, 0, 0, 1);
    return QTransform::fromTranslate(-anchorX, -centreY) * turn * QTransform::fromTranslate(anchorX, centreY);
}

} // namespace

ShelfCarousel::ShelfCarousel(ShelfActions& actions, Localization& localization, QWidget* parent)
    : QWidget(parent),
      actions_(actions),
      model_(actions.model()),
      state_(actions.state()),
      localization_(localization)
{
    installShelfAccessibility();
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    faces_.setMaxCost(faceBytes);
    ticker_.setInterval(movingTick);
    connect(&ticker_, &QTimer::timeout, this, &ShelfCarousel::animate);
    connect(&model_, &ClipboardViewModel::itemsChanged, this, [this] {
        relayout();
        reveal();
    });
    connect(&model_, &ClipboardViewModel::selectedIDChanged, this, [this] {
        selectionMoved();
        follow();
    });
    connect(&state_, &ShelfState::contentVisibleChanged, this, [this](bool visible) { visibilityChanged(visible); });
    connect(&state_, &ShelfState::flyingChanged, this,
            [this](const auto& id) { mark(&Motion::fly, id, ShelfAnimation::easeIn(0.26)); });
    connect(&state_, &ShelfState::vanishingChanged, this,
            [this](const auto& id) { mark(&Motion::vanish, id, ShelfAnimation::easeOut(0.3)); });
    connect(&state_, &ShelfState::quickLookChanged, this, [this] { update(); });
    connect(&ShelfImages::shared(), &ShelfImages::finished, this, [this](std::int64_t, bool ok) {
        if (ok)
            update();
    });
    connect(&localization_, &Localization::changed, this, [this] {
        usedTexts_.clear();
        update();
    });
    relayout();
    lastSelected_ = model_.selectedID();
}

double ShelfCarousel::now() const
{
    return MenuBarClock::shared().now();
}

double ShelfCarousel::scroll() const
{
    return scroll_.value(now());
}

void ShelfCarousel::relayout()
{
    layout_ = carousel::layout(model_.items(), width());
    // A scroll under way keeps going, within the new range.
    const double range = layout_.maxScroll(width());
    scroll_.from = std::clamp(scroll_.from, 0.0, range);
    scroll_.to = std::clamp(scroll_.to, 0.0, range);
    std::erase_if(motions_, [&](const auto& entry) {
        return std::ranges::find(layout_.cards, entry.first, &carousel::Slot::id) == layout_.cards.end();
    });
    update();
}

void ShelfCarousel::resizeEvent(QResizeEvent* event)
{
    relayout();
    // Where the selected card stands depends on the width: a row laid out
    // while hidden, or moved to another screen, shows it again.
    if (event->oldSize().width() != width())
        reveal();
}

void ShelfCarousel::showEvent(QShowEvent*)
{
    reveal();
}

void ShelfCarousel::reveal()
{
    state_.scrolledByAppUntil = now() + 0.6;
    if (const auto selected = model_.selected()) {
        const double target = carousel::scrollFor(layout_, selected->id, width());
        scroll_ = Tween{target, target, now(), {}};
    }
    update();
}

void ShelfCarousel::follow()
{
    const auto id = model_.selectedID();
    if (state_.pickedByScroll && state_.pickedByScroll == id)
        return;
    state_.pickedByScroll.reset();
    state_.scrolledByAppUntil = now() + 0.6;
    if (!id)
        return;
    const double target = carousel::scrollFor(layout_, *id, width());
    scroll_.retarget(target, now(), state_.motion ? ShelfAnimation::spring(0.38, 0.84) : ShelfAnimation{});
    animate();
}

void ShelfCarousel::scrollBy(double points)
{
    const double target = std::clamp(scroll() + points, 0.0, layout_.maxScroll(width()));
    scroll_ = Tween{target, target, now(), {}};
    pick();
    update();
}

carousel::Centres ShelfCarousel::centres() const
{
    carousel::Centres out;
    const double offset = scroll();
    for (const carousel::Slot& slot : layout_.cards) {
        const double left = slot.left - offset;
        if (left + carousel::cardWidth < -carousel::cardWidth || left > width() + carousel::cardWidth)
            continue;
        out.emplace_back(slot.id, slot.centre() - offset);
    }
    return out;
}

void ShelfCarousel::pick()
{
    const auto& items = model_.items();
    carousel::PickInput input;
    input.contentVisible = state_.contentVisible();
    input.now = now();
    input.scrolledByAppUntil = state_.scrolledByAppUntil;
    input.busy = state_.flying() || state_.vanishing();
    if (!items.empty())
        input.firstID = items.front().id;
    input.width = width();
    const auto chosen = carousel::pickCentered(centres(), input);
    if (!chosen || model_.selectedID() == chosen)
        return;
    state_.pickedByScroll = chosen;
    model_.setSelectedID(chosen);
}

ShelfCarousel::Motion& ShelfCarousel::motion(std::int64_t id)
{
    auto found = motions_.find(id);
    if (found != motions_.end())
        return found->second;
    Motion made;
    const double shown = state_.contentVisible() ? 1 : 0;
    made.enter = Tween{shown, shown, now(), {}};
    const double lifted = model_.selectedID() == id ? 1 : 0;
    made.lift = Tween{lifted, lifted, now(), {}};
    const double flying = state_.flying() == id ? 1 : 0;
    made.fly = Tween{flying, flying, now(), {}};
    const double vanishing = state_.vanishing() == id ? 1 : 0;
    made.vanish = Tween{vanishing, vanishing, now(), {}};
    return motions_.emplace(id, made).first->second;
}

int ShelfCarousel::selectedIndex() const
{
    const auto selected = model_.selected();
    if (!selected)
        return 0;
    const auto found = std::ranges::find(layout_.cards, selected->id, &carousel::Slot::id);
    return found == layout_.cards.end() ? 0 : found->index;
}

void ShelfCarousel::selectionMoved()
{
    const auto id = model_.selectedID();
    const double t = now();
    const ShelfAnimation spring = ShelfAnimation::spring(0.32, 0.7);
    if (lastSelected_ && lastSelected_ != id && motions_.contains(*lastSelected_))
        motion(*lastSelected_).lift.retarget(0, t, spring);
    if (id && id != lastSelected_) {
        Motion& chosen = motion(*id);
        chosen.lift.retarget(1, t, spring);
        chosen.sweep.show(++chosen.sweeps, t);
    }
    lastSelected_ = id;
    animate();
}

void ShelfCarousel::visibilityChanged(bool visible)
{
    const double t = now();
    const int centre = selectedIndex();
    for (const carousel::Slot& slot : layout_.cards) {
        const int distance = std::min(std::abs(slot.index - centre), 9);
        ShelfAnimation by = state_.motion ? ShelfAnimation::spring(0.55, 0.68) : ShelfAnimation::easeOut(0.15);
        if (visible && state_.motion)
            by = by.delayed(0.06 + 0.035 * distance);
        motion(slot.id).enter.retarget(visible ? 1 : 0, t, by);
    }
    animate();
}

void ShelfCarousel::mark(Tween Motion::*tween, const std::optional<std::int64_t>& id, const ShelfAnimation& by)
{
    for (const carousel::Slot& slot : layout_.cards) {
        Tween& moving = motion(slot.id).*tween;
        const double target = id == slot.id ? 1 : 0;
        if (moving.to != target)
            moving.retarget(target, now(), by);
    }
    animate();
}

void ShelfCarousel::animate()
{
    const double t = now();
    const bool moves = moving(t);
    const bool moved = std::exchange(moved_, moves);
    // The selected card's edge light keeps turning while motion is allowed.
    const bool lit = state_.motion && state_.contentVisible() && model_.selectedID() && isVisible();
    if (moves || moved)
        update();
    else if (lit)
        update(highlightArea());
    if (moves || lit) {
        const int interval = moves ? movingTick : lightTick;
        if (!ticker_.isActive() || ticker_.interval() != interval)
            ticker_.start(interval);
    } else {
        ticker_.stop();
    }
}

void ShelfCarousel::finishAnimations()
{
    const double t = now();
    scroll_ = Tween{scroll_.to, scroll_.to, t, {}};
    for (auto& [id, m] : motions_) {
        for (Tween* tween : {&m.lift, &m.fly, &m.vanish, &m.enter})
            *tween = Tween{tween->to, tween->to, t, {}};
        m.sweep.finish();
    }
    update();
}

QString ShelfCarousel::usedText(const ClipItem& item)
{
    const double t = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    auto& entry = usedTexts_[item.id];
    // Words like "2 minutes ago" change slowly: worked out twice a minute.
    if (entry.first.isEmpty() || t - entry.second > 30) {
        entry.first = QString::fromStdString(dates::relativeDate(item.used, t, localization_.currentLanguage()));
        entry.second = t;
    }
    return entry.first;
}

ShelfCarousel::Face ShelfCarousel::face(const ClipItem& item, int index, bool selected)
{
    const double ratio = devicePixelRatioF();
    const auto folder = model_.service().store().payloadFolder();
    QImage picture;
    if (item.kind == ClipKind::image) {
        picture = ShelfImages::shared().cached(item, ShelfImages::cardPixels);
        if (picture.isNull())
            picture = ShelfImages::shared().load(item, folder, ShelfImages::cardPixels);
    }
    const QString used = usedText(item);
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                            .arg(item.id)
                            .arg(item.created, 0, 'f', 3)
                            .arg(index < 9 ? index : 9)
                            .arg(selected)
                            .arg(item.pinned)
                            .arg(QString::fromStdString(localization_.currentLanguage()))
                            .arg(picture.isNull() ? 0 : picture.cacheKey())
                            .arg(used)
                            .arg(ratio);
    if (const Face* kept = faces_.object(key))
        return *kept;
    ShelfCard card;
    card.item = item;
    card.look = ClipLook::of(item);
    card.index = index;
    card.selected = selected;
    card.tag = looks::tag(card.look, localization_);
    card.used = used;
    card.appIcon = AppIcons::shared().icon(item.app);
    card.picture = picture;
    if (item.kind == ClipKind::image)
        card.pixelSize = ShelfImages::shared().pixelSize(item, folder);
    card.home = QDir::homePath();
    const QSizeF size(carousel::cardWidth + 2 * faceMargin, carousel::cardHeight + 2 * faceMargin);
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const QRectF rect(faceMargin, faceMargin, carousel::cardWidth, carousel::cardHeight);
        card.paintShadow(painter, rect);
        card.paint(painter, rect);
    }
    ++faceRenders_;
    Face made{image, effects::drawnArea(image)};
    faces_.insert(key, new Face(made), std::max<qsizetype>(1, image.sizeInBytes()));
    return made;
}

ShelfCarousel::Pose ShelfCarousel::pose(const carousel::Slot& slot, double t) const
{
    const double w = width();
    const double left = slot.left - scroll_.value(t);
    const double top = (height() - carousel::cardHeight) / 2;
    Pose pose;
    pose.rect = QRectF(left, top, carousel::cardWidth, carousel::cardHeight);
    const QPointF centre = pose.rect.center();
    const auto found = motions_.find(slot.id);
    const Motion rest;
    const Motion& m = found != motions_.end() ? found->second : rest;

    // Off the middle the card turns away, shrinks, sinks and dims.
    const double phase = std::clamp((centre.x() - w / 2) / (w / 2 + carousel::cardWidth / 2), -1.5, 1.5);
    const double fly = m.fly.value(t);
    const double lift = m.lift.value(t) * (1 - fly);
    const double vanish = m.vanish.value(t);
    pose.enter = m.enter.value(t);

    // Innermost first: selection, flight, vanishing, entrance, scrolling.
    const auto about = [](QPointF point, double scale) {
        return QTransform::fromTranslate(-point.x(), -point.y()) * QTransform::fromScale(scale, scale)
               * QTransform::fromTranslate(point.x(), point.y());
    };
    QTransform& transform = pose.transform;
    transform *= about(centre, 1 + 0.07 * lift);
    transform *= QTransform::fromTranslate(0, -6 * lift);
    transform *= about(centre, 1 - 0.75 * fly);
    transform *= QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(8 * fly)
                 * QTransform::fromTranslate(centre.x(), centre.y() + 240 * fly);
    transform *= about(centre, 1 - 0.45 * vanish);
    transform *= about(QPointF(centre.x(), pose.rect.top()), 0.6 + 0.4 * pose.enter);
    transform *= QTransform::fromTranslate(0, -150 * (1 - pose.enter));
    if (state_.motion) {
        const double anchor = phase < 0 ? pose.rect.right() : pose.rect.left();
        transform *= pageTurn(phase * -24, anchor, centre.y(), 2.2 * carousel::cardWidth);
    }
    transform *= about(centre, 1 - 0.1 * std::min(std::abs(phase), 1.2));
    if (state_.motion)
        transform *= QTransform::fromTranslate(0, 16 * std::abs(phase));

    pose.opacity = (1 - fly) * (1 - vanish) * pose.enter * (1 - 0.3 * std::min(std::abs(phase), 1.0));
    pose.blur = std::max(14 * vanish, 8 * (1 - pose.enter));
    return pose;
}

QRectF ShelfCarousel::facePlace(const Pose& card)
{
    return card.rect.adjusted(-faceMargin, -faceMargin, faceMargin, faceMargin);
}

bool ShelfCarousel::shows(const Pose& card) const
{
    // A card wholly outside the row gets its face once it comes in.
    return card.opacity > 0.001 && card.transform.mapRect(facePlace(card)).intersects(rect());
}

std::vector<const carousel::Slot*> ShelfCarousel::slotsInView(double t) const
{
    const double offset = scroll_.value(t);
    const double w = width();
    const auto selected = model_.selected();
    std::vector<const carousel::Slot*> shown;
    const carousel::Slot* lifted = nullptr;
    for (const carousel::Slot& slot : layout_.cards) {
        const double left = slot.left - offset;
        if (left > w + carousel::cardWidth
            || left + carousel::cardWidth + carousel::spacing + carousel::dividerWidth < -carousel::cardWidth)
            continue;
        if (selected && slot.id == selected->id)
            lifted = &slot;
        else
            shown.push_back(&slot);
    }
    // The selected card stands above its neighbours.
    if (lifted)
        shown.push_back(lifted);
    return shown;
}

void ShelfCarousel::paintLayer(const std::vector<const carousel::Slot*>& cards, double t, double ratio)
{
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (layer_.size() != pixels || layer_.devicePixelRatio() != ratio) {
        layer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(ratio);
    }
    layer_.fill(Qt::transparent);
    QPainter painter(&layer_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto& items = model_.items();
    const auto selected = model_.selected();
    for (const carousel::Slot* slot : cards) {
        const ClipItem& item = items[std::size_t(slot->index)];
        motion(item.id);
        const Pose card = pose(*slot, t);
        const QRectF place = facePlace(card);
        if (shows(card)) {
            const Face kept = face(item, slot->index, selected && selected->id == item.id);
            QImage picture = kept.image;
            QRect drawn = kept.drawn;
            if (card.blur > 0.5) {
                picture = effects::softened(picture, card.blur);
                drawn = {};
            }
            // Turning and moving cards keep their columns upright, which
            // is drawn column by column; a flying card's tilt is not.
            if (!effects::drawUpright(layer_, place, picture, card.transform, card.opacity, drawn)) {
                painter.save();
                painter.setTransform(card.transform, true);
                painter.setOpacity(card.opacity);
                painter.drawImage(place, picture);
                painter.restore();
            }
        }
        if (slot->dividerAfter) {
            painter.save();
            painter.setOpacity(card.enter);
            paintPinnedDivider(painter, QRectF(card.rect.right() + carousel::spacing, 0, carousel::dividerWidth, height()),
                               dividerGlow_);
            painter.restore();
        }
    }
}

void ShelfCarousel::paintHighlights(QPainter& painter, double t)
{
    const auto selected = model_.selected();
    if (!selected)
        return;
    const auto slot = std::ranges::find(layout_.cards, selected->id, &carousel::Slot::id);
    if (slot == layout_.cards.end())
        return;
    const Pose card = pose(*slot, t);
    if (card.opacity <= 0.001)
        return;
    const Motion& m = motion(selected->id);
    painter.save();
    painter.setTransform(card.transform, true);
    painter.setOpacity(card.opacity);
    if (m.sweep.running(t)) {
        QPainterPath shape;
        shape.addRoundedRect(card.rect, ShelfCard::radius, ShelfCard::radius);
        painter.setClipPath(shape);
        painter.translate(card.rect.topLeft());
        effects::paintLightSweep(painter, card.rect.size(), m.sweep.offset(t));
        painter.translate(-card.rect.topLeft());
        painter.setClipping(false);
    }
    edgeLight_.paint(painter, card.rect, looks::accent(ClipLook::of(*selected)), ShelfCard::radius,
                            state_.motion ? effects::referenceSeconds() : 0);
    painter.restore();
}

QRect ShelfCarousel::highlightArea() const
{
    const auto selected = model_.selected();
    if (!selected)
        return {};
    const auto slot = std::ranges::find(layout_.cards, selected->id, &carousel::Slot::id);
    if (slot == layout_.cards.end())
        return {};
    const Pose card = pose(*slot, now());
    // The light's glow reaches a few points past the edge.
    return card.transform.mapRect(card.rect.adjusted(-6, -6, 6, 6)).toAlignedRect();
}

bool ShelfCarousel::moving(double t) const
{
    if (scroll_.running(t))
        return true;
    return std::ranges::any_of(motions_, [t](const auto& entry) {
        const Motion& m = entry.second;
        return m.lift.running(t) || m.fly.running(t) || m.vanish.running(t) || m.enter.running(t) || m.sweep.running(t);
    });
}

void ShelfCarousel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double t = now();
    const std::vector<const carousel::Slot*> cards = slotsInView(t);
    const double ratio = painter.device()->devicePixelRatioF();
    if (moving(t)) {
        // Moving cards are drawn into the row's picture too: drawn there
        // they can be drawn column by column.
        paintLayer(cards, t, ratio);
        layerSignature_.clear();
    } else {
        // At rest the cards are one picture; only the light round the
        // selected card is drawn anew.
        std::vector<qint64> signature{width(), height(), qRound64(ratio * 100),
                                      qRound64(scroll_.value(t) * 64), state_.motion};
        const auto selected = model_.selected();
        for (const carousel::Slot* slot : cards) {
            motion(slot->id);
            const Pose card = pose(*slot, t);
            const ClipItem& item = model_.items()[std::size_t(slot->index)];
            const bool selectedCard = selected && selected->id == item.id;
            signature.insert(signature.end(), {slot->id, slot->dividerAfter, qRound64(card.opacity * 1000),
                                               qRound64(card.enter * 1000),
                                               shows(card) ? face(item, slot->index, selectedCard).image.cacheKey() : 0});
        }
        if (signature != layerSignature_ || layer_.isNull()) {
            paintLayer(cards, t, ratio);
            layerSignature_ = std::move(signature);
            ++layerRenders_;
        }
    }
    effects::drawImageInBands(painter, QPointF(0, 0), layer_);
    paintHighlights(painter, t);
    if (!ticker_.isActive())
        QTimer::singleShot(0, this, [self = QPointer<ShelfCarousel>(this)] {
            if (self)
                self->animate();
        });
}

std::optional<ClipItem> ShelfCarousel::cardAt(QPointF point) const
{
    for (const carousel::Slot& slot : layout_.cards)
        if (cardRect(slot.id).contains(point))
            return model_.items()[std::size_t(slot.index)];
    return std::nullopt;
}

QRectF ShelfCarousel::cardRect(std::int64_t id) const
{
    const auto found = std::ranges::find(layout_.cards, id, &carousel::Slot::id);
    if (found == layout_.cards.end())
        return {};
    return QRectF(found->left - scroll(), (height() - carousel::cardHeight) / 2, carousel::cardWidth, carousel::cardHeight);
}

void ShelfCarousel::wheelEvent(QWheelEvent* event)
{
    QPointF step = event->pixelDelta();
    if (step.isNull())
        step = QPointF(event->angleDelta()) / 8.0 * 3.0;
    // Vertical steps of an ordinary wheel move the row sideways.
    const double along = std::abs(step.x()) >= std::abs(step.y()) ? step.x() : step.y();
    scrollBy(-along);
    event->accept();
}

void ShelfCarousel::mousePressEvent(QMouseEvent* event)
{
    pressed_.reset();
    pressedItem_.reset();
    if (event->button() != Qt::LeftButton)
        return;
    pressedItem_ = cardAt(event->position());
    if (pressedItem_)
        pressed_ = event->position();
}

void ShelfCarousel::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !pressedItem_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position() - *pressed_).manhattanLength() < QApplication::startDragDistance())
        return;
    const ClipItem item = *pressedItem_;
    pressed_.reset();
    pressedItem_.reset();
    auto* drag = new QDrag(this);
    drag->setMimeData(actions_.dragData(item).release());
    QImage picture = face(item, 0, false).image.copy();
    if (!picture.isNull()) {
        const double ratio = picture.devicePixelRatio();
        QPixmap small = QPixmap::fromImage(picture.scaled(picture.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        small.setDevicePixelRatio(ratio);
        drag->setPixmap(small);
        drag->setHotSpot(QPoint(int(small.width() / ratio / 2), int(small.height() / ratio / 2)));
    }
    onDragging(true);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    onDragging(false);
}

void ShelfCarousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed_ && pressedItem_ && event->button() == Qt::LeftButton)
        actions_.choose(*pressedItem_);
    pressed_.reset();
    pressedItem_.reset();
}

void ShelfCarousel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto item = cardAt(event->position()))
        actions_.pasteCard(*item, false);
}

void ShelfCarousel::contextMenuEvent(QContextMenuEvent* event)
{
    if (const auto item = cardAt(event->pos()))
        onMenu(*item, event->globalPos());
}

} // namespace quillmere
