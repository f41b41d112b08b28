#include "app/menubar/HiddenItemsModel.h"

#include "app/menubar/MenuBarItems.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

QSizeF HiddenItemsGeometry::ribbonSize(int tiles, int columns)
{
    columns = std::max(1, columns);
    const int rows = std::max(1, (std::max(tiles, 1) + columns - 1) / columns);
    const double width = std::max(470.0, cardWidth * columns + gap * (columns - 1) + 52);
    const double height = tiles == 0 ? 220 : cardHeight * rows + gap * (rows - 1) + 116;
    return {width, height};
}

int HiddenItemsGeometry::columnsFor(int tiles)
{
    return std::min(std::max(tiles, 1), 7);
}

template <class T>
void HiddenItemsModel::publish(T& field, T value, const ShelfAnimation& animation)
{
    if (field == value)
        return;
    animation_ = animation;
    emit willChange();
    field = std::move(value);
    emit changed();
    animation_ = {};
}

void HiddenItemsModel::setTiles(std::vector<Tile> tiles)
{
    publish(tiles_, std::move(tiles));
}

void HiddenItemsModel::setSelected(int index)
{
    publish(selected_, index);
}

void HiddenItemsModel::setExpanded(bool expanded, const ShelfAnimation& animation)
{
    publish(expanded_, expanded, animation);
}

void HiddenItemsModel::setContentVisible(bool visible, const ShelfAnimation& animation)
{
    publish(contentVisible_, visible, animation);
}

void HiddenItemsModel::setLaunching(std::optional<std::uint32_t> windowID)
{
    publish(launching_, windowID);
}

void HiddenItemsModel::setDissolving(bool dissolving, const ShelfAnimation& animation)
{
    publish(dissolving_, dissolving, animation);
}

void HiddenItemsModel::reload(std::optional<double> divider, std::optional<double> alwaysDivider, bool includeAlwaysHidden)
{
    reload(MenuBarItems::all(), divider, alwaysDivider, includeAlwaysHidden);
}

void HiddenItemsModel::reload(const std::vector<MenuBarLayout::Item>& items, std::optional<double> divider,
    std::optional<double> alwaysDivider, bool includeAlwaysHidden)
{
    std::vector<Tile> tiles;
    const auto hidden = MenuBarLayout::hiddenItems(items, divider, alwaysDivider, includeAlwaysHidden);
    for (std::size_t i = 0; i < hidden.size(); ++i)
        tiles.push_back({hidden[i].first, hidden[i].second, MenuBarLayout::panelKey(static_cast<int>(i))});
    const int count = static_cast<int>(tiles.size());
    setTiles(std::move(tiles));
    setSelected(count > 0 ? count - 1 : 0);
}

void HiddenItemsModel::move(int step)
{
    if (tiles_.empty())
        return;
    const int count = static_cast<int>(tiles_.size());
    setSelected(std::min(count - 1, std::max(selected_ + step, 0)));
}

} // namespace quillmere
