#include "app/menubar/HiddenItemsLayout.h"

#include "app/base/L.h"
#include "app/base/ShortcutText.h"
#include "app/menubar/MenuBarItemIcon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmere::HiddenItemsLayout {

Ribbon ribbon(const HiddenItemsGeometry& geometry, bool expanded)
{
    return ribbon(geometry, expanded ? 1.0 : 0.0);
}

Ribbon ribbon(const HiddenItemsGeometry& geometry, double grown)
{
    const auto between = [grown](double collapsed, double expanded) { return collapsed + (expanded - collapsed) * grown; };
    Ribbon shape;
    shape.width = between(geometry.anchorWidth, geometry.full.width());
    shape.height = between(6, geometry.full.height());
    shape.radius = between(3, 30);
    shape.shoulder = between(3, 14);
    shape.frameHeight = between(46, geometry.full.height() + 40);
    shape.shift = between(geometry.anchorOffset, 0);
    shape.shadowOpacity = between(0.2, 0.55);
    shape.shadowRadius = between(6, 36);
    return shape;
}

std::vector<std::vector<int>> rows(int tiles)
{
    const int columns = HiddenItemsGeometry::columnsFor(tiles);
    std::vector<std::vector<int>> cut;
    for (int i = 0; i < tiles; ++i) {
        if (i % columns == 0)
            cut.emplace_back();
        cut.back().push_back(i);
    }
    return cut;
}

QRectF cardRect(int index, int tiles, const QSizeF& panel, double menuBar)
{
    const int columns = HiddenItemsGeometry::columnsFor(tiles);
    const int row = index / columns, column = index % columns;
    const double gridWidth = cardWidth * columns + gap * (columns - 1);
    const double left = panel.width() / 2 - gridWidth / 2 + columnPitch * column;
    const double top = menuBar + headerHeight + rowPitch * row;
    return {left, top, cardWidth, cardHeight};
}

QPointF cardCenter(int index, int tiles, const QSizeF& panel, double menuBar)
{
    const QRectF rect = cardRect(index, tiles, panel, menuBar);
    return {rect.center().x(), rect.top() + cardHeight / 2 - lift};
}

QPointF flightEnd(const QSizeF& panel, const HiddenItemsGeometry& geometry)
{
    return {panel.width() / 2 + geometry.anchorOffset, geometry.menuBar / 2};
}

double entranceDelay(int index, int tiles)
{
    return std::min(tiles - 1 - index, 10) * 0.025 + 0.02;
}

FlightPose flight(double progress, double lag, QPointF start, QPointF end)
{
    const double t = std::max(progress - lag, 0.0) / (1 - lag);
    const double u = 1 - t;
    FlightPose pose;
    pose.scale = 1.07 - 0.89 * t * t * t;
    const double tilt = 7 * std::sin(std::numbers::pi * t);
    pose.rotation = end.x() >= start.x() ? tilt : -tilt;
    const double fadeIn = lag > 0 ? std::min(1.0, 5 * t) : 1.0;
    const double fadeOut = t < 0.85 ? 1.0 : u / 0.15;
    pose.opacity = fadeIn * fadeOut;
    const QPointF control(start.x() + (end.x() - start.x()) / 4, std::min(start.y(), end.y()) + 6);
    pose.centre = u * u * start + 2 * u * t * control + t * t * end;
    return pose;
}

std::vector<Ghost> ghosts()
{
    std::vector<Ghost> list;
    for (double lag : {0.21, 0.14, 0.07})
        list.push_back({lag, 0.55 - 1.6 * lag, 0.35 - lag});
    return list;
}

namespace {

bool launchingCard(int index, const HiddenItemsModel& model)
{
    const auto& tiles = model.tiles();
    return model.launching() && index >= 0 && index < static_cast<int>(tiles.size())
        && *model.launching() == tiles[index].item.windowID;
}

} // namespace

bool selectedLook(int index, const HiddenItemsModel& model)
{
    return index == model.selected() && !launchingCard(index, model);
}

CardProgress restingProgress(int index, const HiddenItemsModel& model)
{
    return {selectedLook(index, model) ? 1.0 : 0.0, model.launching() ? 1.0 : 0.0, model.contentVisible() ? 1.0 : 0.0};
}

CardLook cardLook(int index, const HiddenItemsModel& model)
{
    return cardLook(index, model, restingProgress(index, model));
}

CardLook cardLook(int index, const HiddenItemsModel& model, const CardProgress& progress)
{
    const bool mine = launchingCard(index, model);
    CardLook look;
    look.selected = selectedLook(index, model);
    // Innermost first: the lift about the centre, the dimming of the others,
    // then the drop from above, grown from the top edge's middle.
    const double lifted = 1 + 0.07 * progress.lift;
    const double dimmed = mine ? 1 : 1 - 0.06 * progress.busy;
    const double dropped = 0.6 + 0.4 * progress.enter;
    look.scale = lifted * dimmed * dropped;
    look.offsetY = dropped * (dimmed * -lift * progress.lift - 90 * (1 - progress.enter)) - (1 - dropped) * cardHeight / 2;
    if (mine)
        look.opacity = model.motion ? 1 - progress.busy : 1;
    else
        look.opacity = 1 - 0.55 * progress.busy;
    look.opacity *= std::clamp(progress.enter, 0.0, 1.0);
    look.blur = 6 * std::max(0.0, 1 - progress.enter);
    return look;
}

QColor defaultTint()
{
    return QColor::fromHsvF(0.62f, 0.6f, 1.0f);
}

QColor panelTint(const HiddenItemsModel& model)
{
    const int selected = model.selected();
    if (selected >= 0 && selected < static_cast<int>(model.tiles().size()))
        return MenuBarItemIcon::tint(model.tiles()[selected].item);
    return defaultTint();
}

QString countText(int tiles)
{
    if (tiles == 0)
        return {};
    return tiles == 1 ? L("1 item") : L("%d items", tiles);
}

QString emptyMessage(bool managerOn)
{
    return managerOn ? L("Nothing is hidden. ⌘-drag icons to the left of the thin divider, or use Hide in Search Menu Bar.")
                     : L("Turn on Hide menu bar items in Settings › Menu Bar first.");
}

std::vector<std::pair<QString, QString>> hints(int tiles)
{
    return {{QString::fromStdString(MenuBarLayout::panelKeysSummary(tiles)), L("bring up")},
        {QStringLiteral("← →"), L("choose")}, {chordText(0, desktop::keycode::returnKey), L("bring up")},
        {chordText(desktop::modifier::shift, desktop::keycode::returnKey), L("its menu")},
        {chordText(0, desktop::keycode::escape), L("close")}};
}

QString subtitle(const HiddenItemsModel::Tile& tile)
{
    if (const auto text = tile.item.panelSubtitle())
        return QString::fromStdString(*text);
    if (tile.place == MenuBarLayout::Place::alwaysHidden)
        return L("Always hidden");
    return QStringLiteral(" ");
}

} // namespace quillmere::HiddenItemsLayout
