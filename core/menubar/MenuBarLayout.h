#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The rules behind the menu bar tools: what an item is called, where it sits
// relative to the dividers and the notch, which items the hidden-items panel
// lists with which key letters, and how the search ranks items.
namespace quillmere::MenuBarLayout {

// A rectangle in points, x growing to the right.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    double minX() const { return width < 0 ? x + width : x; }
    double maxX() const { return width < 0 ? x : x + width; }
    double minY() const { return height < 0 ? y + height : y; }
    double maxY() const { return height < 0 ? y : y + height; }
    double midX() const { return (minX() + maxX()) / 2; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// One menu bar item of any application.
struct Item {
    std::uint32_t windowID = 0;
    std::string owner;
    std::optional<std::string> bundleID;
    std::optional<std::string> title;
    Rect frame;

    // Owners that are the system's own menu bar hosts.
    static const std::set<std::string>& systemHosts();

    std::string name() const;
    std::string panelTitle() const;
    std::optional<std::string> panelSubtitle() const;
    bool isSystem() const;

    static std::optional<std::string> cleanLabel(const std::optional<std::string>& label);
    static bool isPlaceholder(std::string_view label);
    static bool looksLikeIdentifier(std::string_view label);

    friend bool operator==(const Item& a, const Item& b);
};

enum class Place { shown, hidden, alwaysHidden, behindNotch, offScreen };

using PlacedItem = std::pair<Item, Place>;

std::vector<PlacedItem> classify(const std::vector<Item>& items, std::optional<double> divider,
    std::optional<double> alwaysDivider, const Rect& screen, const std::optional<Rect>& notch);

std::vector<PlacedItem> hiddenItems(const std::vector<Item>& items, std::optional<double> divider,
    std::optional<double> alwaysDivider, bool includeAlwaysHidden);

// "1"…"9", "0", "A"…"Z".
const std::vector<std::string>& panelKeys();
std::optional<std::string> panelKey(int index);
std::optional<int> panelIndex(std::string_view key);
std::string panelKeysSummary(int count);

bool shouldExpand(bool manual, bool hovering, bool revealOnHover, const std::optional<std::string>& frontApp,
    const std::set<std::string>& revealApps);

std::set<std::string> changed(const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& after);

bool orderIsValid(double toggle, double divider, std::optional<double> alwaysDivider);

// Matching items, best first; every item right to left for an empty query.
std::vector<Item> search(const std::vector<Item>& items, std::string_view query);

// The score of one item against an already folded and trimmed query.
std::optional<int> score(const Item& item, std::string_view foldedQuery);

} // namespace quillmere::MenuBarLayout
