#pragma once

#include "core/menubar/MenuBarLayout.h"
#include "platform/desktop/MenuBarExtras.h"
#include "platform/desktop/Workspace.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

namespace desktop {
struct Screen;
class StatusItem;
} // namespace desktop

// Every application's menu bar items: listed, pressed and moved, with the
// app's own status items, which register themselves when they are made.
// Frames are y down from the top of the first screen. Main thread only.
namespace MenuBarItems {

using Item = MenuBarLayout::Item;
using TitleSource = std::function<std::optional<std::string>()>;

// One registered item: held weakly, with the source of its title.
struct Own {
    QPointer<QObject> item;
    TitleSource title;
};

// Records the item with its title source. An earlier record of the same
// item, and every record whose item is gone, is dropped first, so the item
// moves to the end. ("register" is a reserved word in C++.)
void registerItem(QObject* item, TitleSource title);

// The records whose items still exist, in registration order.
std::vector<Own> own();

// Other applications' and the system's items, then the app's own.
std::vector<Item> all();
// The items of the item's process read afresh; none without accessibility,
// for items not read through it, or when the read finds nothing.
std::optional<std::vector<Item>> itemsOf(const Item& item);
bool isOwn(const Item& item);
// The picture the item publishes of itself, for an item of the last read
// that has one.
std::optional<desktop::ItemPicture> publishedPicture(const Item& item);
void click(const Item& item);
// A ⌘-drag that drops the item's centre at x; returns when it is over.
void drag(const Item& item, double x);
// The first screen at y 0; all zero without screens.
MenuBarLayout::Rect barScreen();
std::optional<MenuBarLayout::Rect> notch(const desktop::Screen& screen);

// Item numbers: what kind of source made them and what they carry.
std::uint32_t accessibilityNumber(std::int64_t pid, std::size_t index);
std::uint32_t ownNumber(std::size_t index);
// The process id inside an accessibility number; none for other numbers.
std::optional<std::int64_t> processOf(std::uint32_t number);

bool accessibilityAllowed();

// The sources, apart from the desktop for tests.
struct AccessibilityRead {
    std::vector<Item> items;
    std::map<std::uint32_t, std::pair<std::int64_t, desktop::ExtraElement>> elements;
};
// With includeUnlisted, processes the workspace does not list are read too,
// named by their items.
AccessibilityRead readExtras(const std::vector<desktop::RunningApplication>& applications, std::int64_t ownPid,
    const std::map<std::int64_t, std::vector<desktop::ExtraElement>>& extras, bool includeUnlisted = false);
std::vector<Item> fromWindowList(const std::vector<desktop::WindowDescription>& windows, std::int64_t ownPid,
    const std::vector<desktop::RunningApplication>& applications);

} // namespace MenuBarItems
} // namespace quillmere
