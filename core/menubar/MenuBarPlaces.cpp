#include "core/menubar/MenuBarLayout.h"

#include "core/menubar/MenuBarText.h"
#include "core/support/Characters.h"
#include "core/support/TextCase.h"

#include <algorithm>

namespace quillmere::MenuBarLayout {

namespace {

// Closed-interval overlap on both axes, as rectangle intersection tests do
// for rectangles with area.
bool intersects(const Rect& a, const Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

double intersectionWidth(const Rect& a, const Rect& b)
{
    if (!intersects(a, b))
        return 0;
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
}

bool leftOf(const Item& item, double edge)
{
    return item.frame.maxX() <= edge + 1;
}

void sortByLeftEdge(std::vector<PlacedItem>& pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(),
        [](const PlacedItem& a, const PlacedItem& b) { return a.first.frame.minX() < b.first.frame.minX(); });
}

} // namespace

std::vector<PlacedItem> classify(const std::vector<Item>& items, std::optional<double> divider,
    std::optional<double> alwaysDivider, const Rect& screen, const std::optional<Rect>& notch)
{
    std::vector<PlacedItem> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        const auto& frame = item.frame;
        Place place = Place::shown;
        if (screen.minX() >= frame.maxX() || frame.minX() >= screen.maxX()) {
            place = Place::offScreen;
        } else if (notch
            && intersects(frame, Rect{notch->minX(), notch->minY() - 50, notch->maxX() - notch->minX(),
                                     notch->maxY() - notch->minY() + 100})
            && notch->minX() < frame.midX() && frame.midX() < notch->maxX()) {
            place = Place::behindNotch;
        } else if (alwaysDivider && leftOf(item, *alwaysDivider)) {
            place = Place::alwaysHidden;
        } else if (divider && leftOf(item, *divider)) {
            place = Place::hidden;
        }
        out.emplace_back(item, place);
    }
    return out;
}

std::vector<PlacedItem> hiddenItems(const std::vector<Item>& items, std::optional<double> divider,
    std::optional<double> alwaysDivider, bool includeAlwaysHidden)
{
    if (!divider)
        return {};
    std::vector<const Item*> candidates;
    for (const auto& item : items) {
        if (leftOf(item, *divider))
            candidates.push_back(&item);
    }
    const auto coveredByAnother = [&](const Item& c) {
        return std::any_of(candidates.begin(), candidates.end(), [&](const Item* o) {
            return o->windowID != c.windowID
                && intersectionWidth(c.frame, o->frame) > 0.5 * std::min(c.frame.maxX() - c.frame.minX(), o->frame.maxX() - o->frame.minX());
        });
    };

    std::vector<PlacedItem> out;
    for (const Item* c : candidates) {
        if (!Item::cleanLabel(c->title) && coveredByAnother(*c))
            continue;
        Place place = Place::hidden;
        if (alwaysDivider && leftOf(*c, *alwaysDivider)) {
            if (!includeAlwaysHidden)
                continue;
            place = Place::alwaysHidden;
        }
        out.emplace_back(*c, place);
    }
    sortByLeftEdge(out);
    return out;
}

const std::vector<std::string>& panelKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> made;
        for (char c = '1'; c <= '9'; ++c)
            made.emplace_back(1, c);
        made.emplace_back("0");
        for (char c = 'A'; c <= 'Z'; ++c)
            made.emplace_back(1, c);
        return made;
    }();
    return keys;
}

std::optional<std::string> panelKey(int index)
{
    if (index < 0 || index >= static_cast<int>(panelKeys().size()))
        return std::nullopt;
    return panelKeys()[static_cast<std::size_t>(index)];
}

std::optional<int> panelIndex(std::string_view key)
{
    const auto upper = text::uppercased(key);
    const auto& keys = panelKeys();
    const auto found = std::find(keys.begin(), keys.end(), upper);
    if (found == keys.end())
        return std::nullopt;
    return static_cast<int>(found - keys.begin());
}

std::string panelKeysSummary(int count)
{
    static constexpr const char* kEnDash = "\u2013";
    const int m = std::min(count, 36);
    if (m < 2)
        return "1";
    if (m <= 8)
        return std::string("1") + kEnDash + std::to_string(m);
    std::string text = std::string("1") + kEnDash + "9";
    if (m >= 10)
        text += ", 0";
    if (m == 11)
        text += ", A";
    if (m >= 12)
        text += std::string(", A") + kEnDash + *panelKey(m - 1);
    return text;
}

bool shouldExpand(bool manual, bool hovering, bool revealOnHover, const std::optional<std::string>& frontApp,
    const std::set<std::string>& revealApps)
{
    return manual || (hovering && revealOnHover) || (frontApp && revealApps.contains(*frontApp));
}

std::set<std::string> changed(const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& after)
{
    std::set<std::string> keys;
    for (const auto& [key, label] : after) {
        const auto old = before.find(key);
        if (old != before.end() && !chars::canonicallyEqual(old->second, label))
            keys.insert(key);
    }
    return keys;
}

bool orderIsValid(double toggle, double divider, std::optional<double> alwaysDivider)
{
    return toggle > divider && (!alwaysDivider || *alwaysDivider < divider);
}

} // namespace quillmere::MenuBarLayout
