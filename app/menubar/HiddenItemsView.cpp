#include "app/menubar/HiddenItemsView.h"

#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/menubar/HiddenItemsLayout.h"
#include "app/menubar/MenuBarItemIcon.h"
#include "platform/desktop/SymbolImages.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace quillmere {

namespace layout = HiddenItemsLayout;

namespace {

constexpr double flightSeconds = 0.36;
// Room round a card's picture for its shadow.
constexpr double cardMargin = 56;
constexpr double sparksAfter = 0.216;
constexpr double sparkSeconds = 0.45;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

QFont textFont(double points, QFont::Weight weight)
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(points);
    f.setWeight(weight);
    return f;
}

// The cubic timing curve (0.3, 0), (0.1, 1) of the fly-out at time x.
double flightCurve(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        const double s = (lo + hi) / 2;
        const double bx = 3 * (1 - s) * (1 - s) * s * 0.3 + 3 * (1 - s) * s * s * 0.1 + s * s * s;
        (bx < x ? lo : hi) = s;
    }
    const double s = (lo + hi) / 2;
    return 3 * (1 - s) * s * s + s * s * s;
}

void drawSymbol(QPainter& painter, const char* name, const QRectF& box, const QColor& colour)
{
    const QPixmap image = desktop::symbolPixmap(name, box.height(), colour, painter.device()->devicePixelRatioF());
    painter.drawPixmap(box, image, QRectF(image.rect()));
}

} // namespace

HiddenItemsView::HiddenItemsView(HiddenItemsModel& model, std::function<bool()> managerOn, Open open,
    std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , managerOn_(std::move(managerOn))
    , open_(std::move(open))
    , close_(std::move(close))
    , motion_(model, MenuBarClock::shared().now())
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    frames_.setSingleShot(true);
    connect(&frames_, &QTimer::timeout, this, &HiddenItemsView::tick);
    connect(&model_, &HiddenItemsModel::changed, this, &HiddenItemsView::modelChanged);
    modelChanged();
}

void HiddenItemsView::modelChanged()
{
    const double now = MenuBarClock::shared().now();
    motion_.follow(now);
    if (model_.launching() != launchShown_) {
        launchShown_ = model_.launching();
        launchStarted_ = launchShown_ ? std::optional(now) : std::nullopt;
    }
    const int selected = model_.selected();
    if (selected != lastSelected_) {
        lastSelected_ = selected;
        sweep_.show(++sweepTrigger_, now);
    }
    update();
    tick();
}

void HiddenItemsView::finishAnimations()
{
    motion_.finish(MenuBarClock::shared().now());
    sweep_.finish();
    update();
}

bool HiddenItemsView::flightRunning(double now) const
{
    return model_.motion && launchStarted_ && now - *launchStarted_ < sparksAfter + sparkSeconds;
}

void HiddenItemsView::tick()
{
    const double now = MenuBarClock::shared().now();
    const bool moving = motion_.moving(now) || flightRunning(now) || sweep_.running(now);
    const bool moved = std::exchange(moved_, moving);
    const int count = static_cast<int>(model_.tiles().size());
    const bool open = model_.expanded() && isVisible();
    const bool lively = open && model_.motion && !model_.launching();
    // The light round the selected card turns; the aurora drifts a step at a
    // time; the empty state's symbol bobs. Each repaints only where it is.
    const bool lit = lively && model_.contentVisible() && model_.selected() >= 0 && model_.selected() < count;
    const bool drifting = lively && model_.contentVisible();
    if (moving || moved) {
        update();
    } else {
        if (lit)
            update(selectedCardArea(now));
        if (drifting) {
            const double frame = effects::Aurora::frameTime(effects::referenceSeconds());
            if (frame != auroraFrame_) {
                auroraFrame_ = frame;
                update(sheetRect(now).toAlignedRect());
            } else if (count == 0) {
                update(emptyIconArea());
            }
        }
    }
    if (moving || lit) {
        frames_.start(16);
    } else if (drifting) {
        const double t = effects::referenceSeconds();
        const double next = effects::Aurora::frameTime(t) + 1 / effects::Aurora::framesPerSecond;
        frames_.start(std::max(1, static_cast<int>(std::ceil((next - t) * 1000)) + 1));
    } else {
        frames_.stop();
    }
}

QRectF HiddenItemsView::sheetRect(double now) const
{
    const layout::Ribbon shape = motion_.ribbon(now);
    const double middle = width() / 2.0 + shape.shift;
    return QRectF(middle - shape.width / 2 - shape.shoulder, model_.geometry.menuBar, shape.width + 2 * shape.shoulder,
        shape.height);
}

QRect HiddenItemsView::selectedCardArea(double now) const
{
    const int count = static_cast<int>(model_.tiles().size());
    const int index = model_.selected();
    if (index < 0 || index >= count)
        return {};
    const layout::CardLook look = motion_.card(index, now);
    const QRectF rest = layout::cardRect(index, count, size(), model_.geometry.menuBar);
    const QPointF centre = rest.center() + QPointF(0, look.offsetY);
    const QSizeF grown = rest.size() * look.scale;
    // The edge light's glow reaches a few points past the card.
    return QRectF(centre - QPointF(grown.width() / 2, grown.height() / 2), grown).adjusted(-8, -8, 8, 8).toAlignedRect();
}

QRect HiddenItemsView::emptyIconArea() const
{
    const QRectF sheet(width() / 2.0 - model_.geometry.full.width() / 2, model_.geometry.menuBar,
        model_.geometry.full.width(), model_.geometry.full.height());
    const QRectF content = QRectF(sheet.left(), sheet.top() + layout::headerHeight, sheet.width(),
        sheet.height() - layout::headerHeight).adjusted(0, 0, 0, -16);
    return QRectF(content.center().x() - 18, content.center().y() - 45, 36, 44).toAlignedRect();
}

std::optional<int> HiddenItemsView::cardAt(QPointF point) const
{
    if (!model_.expanded() || !model_.contentVisible())
        return std::nullopt;
    const int count = static_cast<int>(model_.tiles().size());
    for (int i = 0; i < count; ++i)
        if (layout::cardRect(i, count, size(), model_.geometry.menuBar).contains(point))
            return i;
    return std::nullopt;
}

void HiddenItemsView::mouseMoveEvent(QMouseEvent* event)
{
    if (const auto index = cardAt(event->position()); index && !model_.launching())
        model_.setSelected(*index);
}

void HiddenItemsView::mousePressEvent(QMouseEvent* event)
{
    if (const auto index = cardAt(event->position())) {
        open_(model_.tiles()[*index], event->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (model_.expanded() && !model_.launching() && event->position().y() >= model_.geometry.menuBar)
        close_();
}

bool HiddenItemsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto index = cardAt(help->pos()))
            QToolTip::showText(help->globalPos(), QString::fromStdString(model_.tiles()[*index].item.name()), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void HiddenItemsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double now = MenuBarClock::shared().now();
    paintRibbon(painter, now);
    painter.setOpacity(1);
    paintFlight(painter, now);
}

void HiddenItemsView::paintRibbon(QPainter& painter, double now)
{
    const double presence = motion_.presence(now);
    if (presence <= 0)
        return;
    const auto& geometry = model_.geometry;
    const layout::Ribbon shape = motion_.ribbon(now);
    const double grown = motion_.grown(now);
    const double content = motion_.content(now);
    const QRectF frame(shape.shift, geometry.menuBar, width(), shape.frameHeight);
    const QPainterPath outline = effects::ribbonPath(frame, shape.width, shape.height, shape.radius, shape.shoulder);
    const QColor tint = layout::panelTint(model_);

    // Shadow and glow around the sheet; its black body covers the rest.
    const double middle = width() / 2.0 + shape.shift;
    const QRectF body(middle - shape.width / 2 + 1, geometry.menuBar, shape.width - 2,
        shape.height - std::max(shape.radius, 1.0));
    painter.setOpacity(presence);
    shadow_.paint(painter, outline, withAlpha(Qt::black, shape.shadowOpacity), shape.shadowRadius, QPointF(0, 16), body);
    if (content > 0) {
        painter.setOpacity(presence * content);
        glow_.paint(painter, outline, withAlpha(tint, 0.25), 50, QPointF(0, 24), body);
    }

    painter.save();
    painter.setClipPath(outline);
    painter.setOpacity(presence);
    painter.fillPath(outline, Qt::black);
    const QRectF sheet = outline.boundingRect();
    if (grown > 0) {
        painter.translate(sheet.topLeft());
        if (content > 0) {
            if (model_.motion && !model_.launching())
                auroraTime_ = effects::referenceSeconds();
            painter.setOpacity(presence * content * grown);
            aurora_.paint(painter, sheet.size(), tint, auroraTime_);
        }
        painter.setOpacity(presence * grown);
        grain_.paint(painter, sheet.size());
        painter.translate(-sheet.topLeft());
    }
    painter.setOpacity(presence);
    QLinearGradient edge(sheet.topLeft(), sheet.bottomLeft());
    edge.setColorAt(0, Qt::transparent);
    edge.setColorAt(1, QColor(255, 255, 255, 41));
    painter.setPen(QPen(QBrush(edge), 1));
    painter.drawPath(outline);
    if (content > 0 && grown > 0) {
        painter.setOpacity(presence * content);
        paintContent(painter,
            QRectF(width() / 2.0 - geometry.full.width() / 2, geometry.menuBar, geometry.full.width(), geometry.full.height()),
            now);
    }
    painter.restore();
}

const QImage& HiddenItemsView::cardPicture(int index, bool selected)
{
    const auto& tiles = model_.tiles();
    const double ratio = devicePixelRatioF();
    if (ratio != picturesRatio_ || pictures_.size() != tiles.size()) {
        pictures_.assign(tiles.size(), {});
        picturesRatio_ = ratio;
    }
    CardPictures& entry = pictures_[index];
    const QString subtitle = layout::subtitle(tiles[index]);
    if (!(entry.tile == tiles[index]) || entry.subtitle != subtitle)
        entry = {tiles[index], subtitle, {}, {}};
    QImage& picture = selected ? entry.lit : entry.plain;
    if (picture.isNull()) {
        const QSizeF size(layout::cardWidth + 2 * cardMargin, layout::cardHeight + 2 * cardMargin);
        picture = QImage((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter card(&picture);
        card.setRenderHint(QPainter::Antialiasing);
        paintCardFace(card, QRectF(cardMargin, cardMargin, layout::cardWidth, layout::cardHeight), tiles[index], selected,
            false);
    }
    return picture;
}

void HiddenItemsView::paintContent(QPainter& painter, const QRectF& sheet, double now)
{
    const auto& tiles = model_.tiles();
    const int count = static_cast<int>(tiles.size());
    const double opacity = painter.opacity();

    // Header.
    const QRectF header(sheet.left() + 26, sheet.top() + 6, sheet.width() - 52, layout::headerHeight - 6);
    drawSymbol(painter, "menubar.arrow.up.rectangle", QRectF(header.left(), header.center().y() - 8, 16, 16),
        QColor(90, 200, 255));
    painter.setFont(textFont(13, QFont::DemiBold));
    painter.setPen(QColor(255, 255, 255, 217));
    painter.drawText(header.adjusted(26, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, L("Hidden menu bar items"));
    painter.setFont(textFont(11, QFont::Medium));
    painter.setPen(QColor(255, 255, 255, 115));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, layout::countText(count));

    if (tiles.empty()) {
        paintEmpty(painter, QRectF(sheet.left(), sheet.top() + layout::headerHeight, sheet.width(),
                                sheet.height() - layout::headerHeight));
        return;
    }
    const QRectF card(-layout::cardWidth / 2, -layout::cardHeight / 2, layout::cardWidth, layout::cardHeight);
    const QRectF picture = card.adjusted(-cardMargin, -cardMargin, cardMargin, cardMargin);
    for (int i = 0; i < count; ++i) {
        const layout::CardLook look = motion_.card(i, now);
        if (look.opacity <= 0.001)
            continue;
        const double lift = std::clamp(motion_.progress(i, now).lift, 0.0, 1.0);
        const QRectF rest = layout::cardRect(i, count, size(), model_.geometry.menuBar);
        painter.save();
        painter.translate(rest.center() + QPointF(0, look.offsetY));
        painter.scale(look.scale, look.scale);
        // Plain and lit faces cross over as the card is chosen or left.
        const auto draw = [&](bool selected, double share) {
            painter.setOpacity(opacity * look.opacity * share);
            const QImage& face = cardPicture(i, selected);
            painter.drawImage(picture, look.blur > 0.5 ? effects::softened(face, look.blur) : face);
        };
        if (lift < 0.999)
            draw(false, lift > 0.001 ? 1 - lift : 1);
        if (lift > 0.001)
            draw(true, lift);
        if (look.selected && lift > 0.001) {
            painter.setOpacity(opacity * look.opacity * lift);
            paintCardLights(painter, card, MenuBarItemIcon::tint(tiles[i].item));
        }
        painter.restore();
    }
    painter.setOpacity(opacity);
    paintHints(painter, QRectF(sheet.left(), sheet.bottom() - layout::hintBarHeight, sheet.width(), layout::hintBarHeight));
}

void HiddenItemsView::paintCardFace(QPainter& painter, const QRectF& rect, const HiddenItemsModel::Tile& tile,
    bool selected, bool flying)
{
    const QColor accent = MenuBarItemIcon::tint(tile.item);
    QPainterPath shape;
    shape.addRoundedRect(rect, layout::cornerRadius, layout::cornerRadius);

    if (selected)
        effects::paintShadow(painter, shape, withAlpha(accent, 0.55), 22, QPointF(0, 10));
    else
        effects::paintShadow(painter, shape, QColor(0, 0, 0, 115), 10, QPointF(0, 6));

    // Face.
    painter.save();
    painter.setClipPath(shape);
    QLinearGradient base(rect.topLeft(), rect.bottomLeft());
    base.setColorAt(0, QColor::fromRgbF(0.17f, 0.17f, 0.17f));
    base.setColorAt(1, QColor::fromRgbF(0.09f, 0.09f, 0.09f));
    painter.fillRect(rect, base);
    QRadialGradient glow(QPointF(rect.center().x(), rect.top()), 120);
    glow.setColorAt(0, withAlpha(accent, selected ? 0.42 : 0.20));
    glow.setColorAt(1, Qt::transparent);
    painter.fillRect(rect, glow);

    const double iconSide = 52 * (selected ? 1.06 : 1);
    const QRectF icon(rect.center().x() - iconSide / 2, rect.top() + 22, iconSide, iconSide);
    MenuBarItemIcon::paint(painter, icon, tile.item);

    const QRectF text = rect.adjusted(10, 0, -10, -13);
    painter.setFont(textFont(13, QFont::Bold));
    painter.setPen(Qt::white);
    const QFontMetricsF titleMetrics(painter.font());
    const QString title = titleMetrics.elidedText(QString::fromStdString(tile.item.panelTitle()), Qt::ElideRight, text.width());
    painter.setFont(textFont(10.5, QFont::Medium));
    const QFontMetricsF subMetrics(painter.font());
    const QString sub = subMetrics.elidedText(layout::subtitle(tile), Qt::ElideRight, text.width());
    const double subHeight = subMetrics.height();
    const QRectF subRect(text.left(), text.bottom() - subHeight, text.width(), subHeight);
    const QRectF titleRect(text.left(), subRect.top() - 2 - titleMetrics.height(), text.width(), titleMetrics.height());
    painter.setPen(QColor(255, 255, 255, 128));
    painter.drawText(subRect, Qt::AlignHCenter | Qt::AlignVCenter, sub);
    painter.setFont(textFont(13, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter, title);

    if (tile.key) {
        const QRectF badge(rect.left() + 9, rect.top() + 9, 20, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? QColor(Qt::white) : QColor(255, 255, 255, 31));
        painter.drawRoundedRect(badge, 6, 6);
        painter.setFont(textFont(11, QFont::Bold));
        painter.setPen(selected ? QColor(Qt::black) : QColor(255, 255, 255, 191));
        painter.drawText(badge, Qt::AlignCenter, QString::fromStdString(*tile.key));
    }
    painter.restore();

    // The border by state; a selected card's lights are drawn live over it.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (flying) {
        QLinearGradient border(rect.topLeft(), rect.bottomLeft());
        border.setColorAt(0, QColor(255, 255, 255, 230));
        border.setColorAt(1, withAlpha(accent, 0.8));
        painter.setPen(QPen(QBrush(border), 2));
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), layout::cornerRadius - 1, layout::cornerRadius - 1);
    } else if (!selected) {
        painter.setPen(QPen(QColor(255, 255, 255, 26), 1));
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), layout::cornerRadius, layout::cornerRadius);
    }
    painter.restore();
}

void HiddenItemsView::paintCardLights(QPainter& painter, const QRectF& rect, const QColor& accent)
{
    const double now = MenuBarClock::shared().now();
    if (sweep_.running(now)) {
        QPainterPath shape;
        shape.addRoundedRect(rect, layout::cornerRadius, layout::cornerRadius);
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.translate(rect.topLeft());
        effects::paintLightSweep(painter, rect.size(), sweep_.offset(now));
        painter.restore();
    }
    effects::paintEdgeLight(painter, rect, accent, layout::cornerRadius, model_.motion ? effects::referenceSeconds() : 0);
}

void HiddenItemsView::paintHints(QPainter& painter, const QRectF& bar)
{
    const QFont chipFont = textFont(10, QFont::Bold);
    const QFont labelFont = textFont(10.5, QFont::Medium);
    const QFontMetricsF chipMetrics(chipFont), labelMetrics(labelFont);
    const auto hints = layout::hints(static_cast<int>(model_.tiles().size()));
    double total = 0;
    for (const auto& [chip, label] : hints)
        total += chipMetrics.horizontalAdvance(chip) + 10 + 4 + labelMetrics.horizontalAdvance(label);
    total += 16 * (hints.size() - 1);
    double x = bar.center().x() - total / 2;
    for (const auto& [chip, label] : hints) {
        const double chipWidth = chipMetrics.horizontalAdvance(chip) + 10;
        const QRectF chipRect(x, bar.center().y() - (chipMetrics.height() + 3) / 2, chipWidth, chipMetrics.height() + 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 26));
        painter.drawRoundedRect(chipRect, 4, 4);
        painter.setFont(chipFont);
        painter.setPen(QColor(255, 255, 255, 179));
        painter.drawText(chipRect, Qt::AlignCenter, chip);
        x += chipWidth + 4;
        painter.setFont(labelFont);
        painter.setPen(QColor(255, 255, 255, 102));
        const double labelWidth = labelMetrics.horizontalAdvance(label);
        painter.drawText(QRectF(x, bar.top(), labelWidth + 1, bar.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        x += labelWidth + 16;
    }
}

void HiddenItemsView::paintEmpty(QPainter& painter, const QRectF& area)
{
    const double now = MenuBarClock::shared().now();
    const double bob = model_.motion ? 4 * std::sin(now * std::numbers::pi / 1.8) : 0;
    const QRectF content = area.adjusted(0, 0, 0, -16);
    const QRectF symbol(content.center().x() - 17, content.center().y() - 40 + bob, 34, 34);
    drawSymbol(painter, "sparkles", symbol, QColor(140, 150, 255));
    painter.setFont(textFont(12.5, QFont::Medium));
    painter.setPen(QColor(255, 255, 255, 191));
    const QRectF message(content.center().x() - 170, symbol.bottom() + 10, 340, 60);
    painter.drawText(message, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, layout::emptyMessage(managerOn_()));
}

void HiddenItemsView::paintFlight(QPainter& painter, double now)
{
    if (!model_.motion || !model_.launching() || !launchStarted_)
        return;
    const auto& tiles = model_.tiles();
    const int count = static_cast<int>(tiles.size());
    int index = -1;
    for (int i = 0; i < count; ++i)
        if (tiles[i].item.windowID == *model_.launching()) {
            index = i;
            break;
        }
    if (index < 0)
        return;
    const double elapsed = now - *launchStarted_;
    const double progress = flightCurve(elapsed / flightSeconds);
    const QPointF start = layout::cardCenter(index, count, size(), model_.geometry.menuBar);
    const QPointF end = layout::flightEnd(size(), model_.geometry);
    const QColor accent = MenuBarItemIcon::tint(tiles[index].item);
    const QRectF card(-layout::cardWidth / 2, -layout::cardHeight / 2, layout::cardWidth, layout::cardHeight);
    const auto place = [&painter](const layout::FlightPose& pose) {
        painter.translate(pose.centre);
        painter.rotate(pose.rotation);
        painter.scale(pose.scale, pose.scale);
        painter.setOpacity(pose.opacity);
    };
    for (const layout::Ghost& ghost : layout::ghosts()) {
        painter.save();
        place(layout::flight(progress, ghost.lag, start, end));
        painter.setBrush(withAlpha(accent, ghost.fill));
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, static_cast<float>(ghost.border)), 1.5));
        painter.drawRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), layout::cornerRadius, layout::cornerRadius);
        painter.restore();
    }
    painter.save();
    place(layout::flight(progress, 0, start, end));
    paintCardFace(painter, card, tiles[index], true, true);
    painter.restore();
    if (elapsed >= sparksAfter) {
        painter.save();
        painter.translate(end - QPointF(75, 55));
        effects::paintSparkBurst(painter, QSizeF(150, 110), accent, 20, sparkSeconds, elapsed - sparksAfter);
        painter.restore();
    }
}

} // namespace quillmere
