#include "app/menubar/MenuBarSearchModel.h"

#include "app/menubar/MenuBarItems.h"
#include "platform/desktop/Screens.h"

#include <map>

namespace quillmere {

void MenuBarSearchModel::setQuery(std::string query)
{
    query_ = std::move(query);
    filter();
    selected_ = 0;
    emit changed();
}

void MenuBarSearchModel::reload(std::optional<double> divider, std::optional<double> alwaysDivider)
{
    std::optional<MenuBarLayout::Rect> notch;
    if (const auto screens = desktop::screens::all(); !screens.empty())
        notch = MenuBarItems::notch(screens.front());
    reload(MenuBarItems::all(), divider, alwaysDivider, MenuBarItems::barScreen(), notch);
}

void MenuBarSearchModel::reload(const std::vector<MenuBarLayout::Item>& items, std::optional<double> divider,
    std::optional<double> alwaysDivider, const MenuBarLayout::Rect& screen, const std::optional<MenuBarLayout::Rect>& notch)
{
    all_.clear();
    for (auto& [item, place] : MenuBarLayout::classify(items, divider, alwaysDivider, screen, notch))
        all_.push_back({item, place});
    filter();
    emit changed();
}

void MenuBarSearchModel::filter()
{
    std::vector<MenuBarLayout::Item> items;
    std::map<std::uint32_t, MenuBarLayout::Place> places;
    for (const Row& row : all_) {
        items.push_back(row.item);
        places.try_emplace(row.item.windowID, row.place);
    }
    rows_.clear();
    for (auto& item : MenuBarLayout::search(items, query_)) {
        const auto found = places.find(item.windowID);
        const auto place = found == places.end() ? MenuBarLayout::Place::shown : found->second;
        rows_.push_back({std::move(item), place});
    }
}

void MenuBarSearchModel::move(int step)
{
    if (rows_.empty())
        return;
    const int count = static_cast<int>(rows_.size());
    selected_ = (selected_ + step + count) % count;
    emit changed();
}

} // namespace quillmere
