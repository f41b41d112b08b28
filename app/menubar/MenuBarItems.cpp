#include "app/menubar/MenuBarItems.h"

#include "app/base/MenuBarClock.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/VirtualKeys.h"

#include <algorithm>
#include <set>

namespace quillmere::MenuBarItems {

namespace {

constexpr std::uint32_t accessibilityBit = 0x80000000u;
constexpr std::uint32_t firstOwnNumber = 0x7FFFFF00u;
// An unlabelled item lower than this is not a menu bar item.
constexpr double unlabelledTopLimit = 40;
constexpr double tallestStatusWindow = 40;

std::vector<Own>& records()
{
    static std::vector<Own> registered;
    return registered;
}

// The elements behind the items read last, for presses.
std::map<std::uint32_t, std::pair<std::int64_t, desktop::ExtraElement>>& elements()
{
    static std::map<std::uint32_t, std::pair<std::int64_t, desktop::ExtraElement>> table;
    return table;
}

MenuBarLayout::Rect layoutRect(const desktop::Rect& rect)
{
    return {rect.minX(), rect.minY(), rect.size.width, rect.size.height};
}

std::optional<std::string> nonEmpty(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(text);
}

const desktop::RunningApplication* application(const std::vector<desktop::RunningApplication>& applications,
    std::int64_t pid)
{
    const auto found = std::find_if(applications.begin(), applications.end(),
        [pid](const desktop::RunningApplication& app) { return app.pid == pid; });
    return found == applications.end() ? nullptr : &*found;
}

std::vector<Item> fromAccessibility(std::optional<std::int64_t> only)
{
    auto& workspace = desktop::Workspace::shared();
    const std::vector<desktop::RunningApplication> running = workspace.runningApplications();
    std::vector<desktop::RunningApplication> asked;
    if (only) {
        if (const auto* app = application(running, *only))
            asked.push_back(*app);
    }
    if (asked.empty()) {
        asked = running;
        if (!only)
            elements().clear();
    }
    const std::int64_t self = workspace.currentApplication().pid;
    std::vector<std::int64_t> pids;
    for (const auto& app : asked)
        if (app.pid != self)
            pids.push_back(app.pid);
    AccessibilityRead read = readExtras(asked, self, desktop::MenuBarExtras::shared().extras(pids), !only);
    for (auto& [number, element] : read.elements)
        elements()[number] = std::move(element);
    return std::move(read.items);
}

std::vector<Item> ownItems()
{
    const auto self = desktop::Workspace::shared().currentApplication();
    const std::string name = self.name.empty() ? "Quillmere" : self.name;
    std::vector<Item> items;
    const std::vector<Own>& registered = records();
    for (std::size_t i = 0; i < registered.size(); ++i) {
        const auto* statusItem = qobject_cast<const desktop::StatusItem*>(registered[i].item.data());
        if (!statusItem || !statusItem->isVisible())
            continue;
        const auto frame = statusItem->frame();
        if (!frame || frame->isEmpty())
            continue;
        const TitleSource& title = registered[i].title;
        items.push_back({ownNumber(i), name, nonEmpty(self.bundleIdentifier), title ? title() : std::nullopt,
            layoutRect(desktop::screens::topDown(*frame))});
    }
    return items;
}

desktop::StatusItem* ownStatusItem(const Item& item)
{
    if (!isOwn(item) || static_cast<std::int32_t>(item.windowID) <= static_cast<std::int32_t>(firstOwnNumber - 1))
        return nullptr;
    const std::size_t index = item.windowID & 0xFF;
    if (index >= records().size())
        return nullptr;
    return qobject_cast<desktop::StatusItem*>(records()[index].item.data());
}

void post(desktop::events::MouseEvent::Type type, desktop::Point at, desktop::ModifierFlags modifiers = 0)
{
    desktop::events::postMouse({type, at, modifiers});
}

desktop::Point centre(const Item& item)
{
    return desktop::screens::fromTopDown({item.frame.midX(), item.frame.minY() + item.frame.height / 2});
}

} // namespace

void registerItem(QObject* item, TitleSource title)
{
    auto& registered = records();
    std::erase_if(registered, [item](const Own& record) { return !record.item || record.item == item; });
    registered.push_back({item, std::move(title)});
}

std::vector<Own> own()
{
    std::vector<Own> alive;
    for (const auto& record : records()) {
        if (record.item)
            alive.push_back(record);
    }
    return alive;
}

std::uint32_t accessibilityNumber(std::int64_t pid, std::size_t index)
{
    return accessibilityBit | (static_cast<std::uint32_t>(pid) << 8) | static_cast<std::uint32_t>(index & 0xFF);
}

std::uint32_t ownNumber(std::size_t index)
{
    return firstOwnNumber + static_cast<std::uint32_t>(index & 0xFF);
}

std::optional<std::int64_t> processOf(std::uint32_t number)
{
    const auto signedNumber = static_cast<std::int32_t>(number);
    if (signedNumber >= 0)
        return std::nullopt;
    return (signedNumber >> 8) & 0x7FFFFF;
}

bool accessibilityAllowed()
{
    const auto& permissions = desktop::Permissions::shared();
    return permissions.accessibilityTrusted() || permissions.canMakeEventTap();
}

AccessibilityRead readExtras(const std::vector<desktop::RunningApplication>& applications, std::int64_t ownPid,
    const std::map<std::int64_t, std::vector<desktop::ExtraElement>>& extras, bool includeUnlisted)
{
    // The workspace's applications in its order, then processes it does
    // not list (tray-only programs) by process id.
    std::vector<desktop::RunningApplication> owners;
    for (const auto& app : applications)
        owners.push_back(app);
    if (includeUnlisted) {
        for (const auto& [pid, children] : extras) {
            if (!application(applications, pid) && !children.empty())
                owners.push_back({.pid = pid, .name = children.front().ownerName.value_or("")});
        }
    }
    AccessibilityRead read;
    for (const auto& app : owners) {
        if (app.pid == ownPid)
            continue;
        const auto bar = extras.find(app.pid);
        if (bar == extras.end())
            continue;
        for (std::size_t i = 0; i < bar->second.size(); ++i) {
            const desktop::ExtraElement& child = bar->second[i];
            auto label = Item::cleanLabel(child.description);
            if (!label)
                label = Item::cleanLabel(child.title);
            if (!label)
                label = Item::cleanLabel(child.help);
            if (!child.frame || child.frame->isEmpty())
                continue;
            if (!label && child.frame->minY() > unlabelledTopLimit)
                continue;
            const std::uint32_t number = accessibilityNumber(app.pid, i);
            read.elements[number] = {app.pid, child};
            read.items.push_back({number, app.name.empty() ? "?" : app.name, nonEmpty(app.bundleIdentifier), label,
                layoutRect(*child.frame)});
        }
    }
    return read;
}

std::vector<Item> fromWindowList(const std::vector<desktop::WindowDescription>& windows, std::int64_t ownPid,
    const std::vector<desktop::RunningApplication>& applications)
{
    std::vector<Item> items;
    std::set<std::uint32_t> seen;
    for (const auto& window : windows) {
        if (window.layer != desktop::MenuBarExtras::statusWindowLayer)
            continue;
        if (!window.number || !seen.insert(*window.number).second)
            continue;
        if (!window.ownerPid || *window.ownerPid == ownPid)
            continue;
        if (!window.bounds)
            continue;
        const auto& bounds = *window.bounds;
        if (!(bounds.size.width > 0) || !(bounds.size.height > 0) || bounds.size.height > tallestStatusWindow)
            continue;
        const std::string ownerName = window.ownerName.value_or("?");
        if (ownerName == "Window Server" || ownerName == "Dock")
            continue;
        if (window.name && window.name->starts_with("Quillmere"))
            continue;
        const auto* app = application(applications, *window.ownerPid);
        items.push_back({*window.number, app && !app->name.empty() ? app->name : ownerName,
            app ? nonEmpty(app->bundleIdentifier) : window.ownerIdentifier, window.name, layoutRect(bounds)});
    }
    return items;
}

std::vector<Item> all()
{
    std::vector<Item> list;
    if (accessibilityAllowed())
        list = fromAccessibility(std::nullopt);
    auto& extras = desktop::MenuBarExtras::shared();
    if (list.empty() || extras.windowListAddsToExtras()) {
        auto& workspace = desktop::Workspace::shared();
        for (Item& item : fromWindowList(extras.windowList(), workspace.currentApplication().pid,
                 workspace.runningApplications()))
            list.push_back(std::move(item));
    }
    for (Item& item : ownItems())
        list.push_back(std::move(item));
    return list;
}

std::optional<std::vector<Item>> itemsOf(const Item& item)
{
    const auto pid = processOf(item.windowID);
    if (!accessibilityAllowed() || !pid)
        return std::nullopt;
    auto list = fromAccessibility(*pid);
    if (list.empty())
        return std::nullopt;
    return list;
}

std::optional<desktop::ItemPicture> publishedPicture(const Item& item)
{
    const auto element = elements().find(item.windowID);
    if (element == elements().end() || element->second.second.picture.empty())
        return std::nullopt;
    return element->second.second.picture;
}

bool isOwn(const Item& item)
{
    const std::string mine = desktop::Workspace::shared().currentApplication().bundleIdentifier;
    return item.bundleID && !mine.empty() && *item.bundleID == mine;
}

void click(const Item& item)
{
    if (desktop::StatusItem* statusItem = ownStatusItem(item)) {
        statusItem->performClick();
        return;
    }
    const auto element = elements().find(item.windowID);
    if (element != elements().end() && desktop::MenuBarExtras::shared().press(element->second.first, element->second.second))
        return;
    using Type = desktop::events::MouseEvent::Type;
    post(Type::leftDown, centre(item));
    post(Type::leftUp, centre(item));
}

void drag(const Item& item, double x)
{
    using Type = desktop::events::MouseEvent::Type;
    constexpr desktop::ModifierFlags command = desktop::modifier::command;
    constexpr int steps = 30;
    auto& clock = MenuBarClock::shared();
    const desktop::Point start = centre(item);
    const desktop::Point saved = desktop::screens::pointerLocation();
    post(Type::moved, start);
    clock.sleep(50);
    post(Type::leftDown, start, command);
    clock.sleep(350);
    for (int i = 1; i <= steps; ++i) {
        clock.sleep(15);
        post(Type::leftDragged, {start.x + static_cast<double>(i) / steps * (x - start.x), start.y}, command);
    }
    clock.sleep(80);
    post(Type::leftUp, {x, start.y}, command);
    post(Type::moved, saved);
}

MenuBarLayout::Rect barScreen()
{
    const auto first = desktop::screens::main();
    if (!first)
        return {};
    return {first->frame.minX(), 0, first->frame.size.width, first->frame.size.height};
}

std::optional<MenuBarLayout::Rect> notch(const desktop::Screen& screen)
{
    const auto rect = desktop::MenuBarExtras::shared().notch(screen);
    if (!rect || rect->size.width <= 0)
        return std::nullopt;
    return layoutRect(*rect);
}

} // namespace quillmere::MenuBarItems
