#include "app/shelf/CarouselLayout.h"

#include <algorithm>
#include <cmath>

namespace quillmere::carousel {

double Layout::maxScroll(double viewWidth) const
{
    return std::max(0.0, contentWidth - viewWidth);
}

Layout layout(const std::vector<ClipItem>& items, double width)
{
    Layout made;
    std::optional<int> lastPinned;
    for (int i = 0; i < int(items.size()); ++i)
        if (items[std::size_t(i)].pinned)
            lastPinned = i;
    double x = leadingPadding;
    for (int i = 0; i < int(items.size()); ++i) {
        Slot slot{items[std::size_t(i)].id, i, x, lastPinned == i && i + 1 < int(items.size())};
        x += cardWidth;
        if (slot.dividerAfter)
            x += spacing + dividerWidth;
        if (i + 1 < int(items.size()))
            x += spacing;
        made.cards.push_back(slot);
    }
    made.contentWidth = x + (width - cardWidth) / 2;
    return made;
}

void merge(Centres& into, const Centres& next)
{
    for (const auto& [id, x] : next) {
        const auto found = std::ranges::find(into, id, &std::pair<std::int64_t, double>::first);
        if (found != into.end())
            found->second = x;
        else
            into.emplace_back(id, x);
    }
}

std::optional<std::int64_t> pickCentered(const Centres& centres, const PickInput& input)
{
    if (!input.contentVisible || !(input.now > input.scrolledByAppUntil) || input.busy)
        return std::nullopt;
    if (input.firstID) {
        const auto first = std::ranges::find(centres, *input.firstID, &std::pair<std::int64_t, double>::first);
        if (first != centres.end() && first->second >= startCentre)
            return input.firstID;
    }
    const double mid = input.width / 2;
    const std::pair<std::int64_t, double>* best = nullptr;
    for (const auto& entry : centres)
        if (!best || std::abs(entry.second - mid) < std::abs(best->second - mid))
            best = &entry;
    if (!best || !(std::abs(best->second - mid) < pickReach))
        return std::nullopt;
    return best->first;
}

double scrollFor(const Layout& layout, std::int64_t id, double viewWidth)
{
    const auto found = std::ranges::find(layout.cards, id, &Slot::id);
    if (found == layout.cards.end() || found->index == 0)
        return 0;
    return std::clamp(found->centre() - viewWidth / 2, 0.0, layout.maxScroll(viewWidth));
}

} // namespace quillmere::carousel
