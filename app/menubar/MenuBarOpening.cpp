// Bringing a hidden item out: opening the section and clicking the item once
// it is on screen, or bringing its application forward.
#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/kit/Toast.h"
#include "app/menubar/MenuBarManager.h"
#include "platform/desktop/MenuBarExtras.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/Workspace.h"

namespace quillmere {

namespace {

constexpr double openCloseSeconds = 8;
constexpr int pressTries = 15;
constexpr int lookAgainMs = 40;
constexpr int summonWaitMs = 500;
constexpr double smallestWindow = 60;

bool spannedByAScreen(const MenuBarLayout::Item& item)
{
    for (const desktop::Screen& screen : desktop::screens::all())
        if (screen.frame.minX() <= item.frame.minX() && screen.frame.maxX() >= item.frame.maxX())
            return true;
    return false;
}

// The same item in a fresh read: the one with its number, owner and title
// (two untitled items of one application differ only by number), else the
// first with its owner and title, else the one with its number.
MenuBarLayout::Item findAgain(const MenuBarLayout::Item& item, const std::vector<MenuBarLayout::Item>& fresh)
{
    const auto sameName = [&item](const MenuBarLayout::Item& other) {
        return other.owner == item.owner && other.title == item.title;
    };
    for (const auto& other : fresh)
        if (other.windowID == item.windowID && sameName(other))
            return other;
    for (const auto& other : fresh)
        if (sameName(other))
            return other;
    for (const auto& other : fresh)
        if (other.windowID == item.windowID)
            return other;
    return item;
}

} // namespace

void MenuBarManager::open(const MenuBarLayout::Item& item, bool alwaysHidden)
{
    reveal(alwaysHidden, openCloseSeconds);
    if (MenuBarItems::accessibilityAllowed() || MenuBarItems::isOwn(item)) {
        pressWhenShown(item, pressTries);
        return;
    }
    Toast::show(L("Allow Accessibility for Quillmere to click menu bar items"), QStringLiteral("hand.tap"));
    desktop::Permissions::shared().promptForAccessibility();
}

void MenuBarManager::reveal(bool alwaysHidden, double collapseAfter)
{
    manual = true;
    heldShut = false;
    showingAlwaysHidden = alwaysHidden;
    update();
    scheduleCollapse(collapseAfter);
}

void MenuBarManager::pressWhenShown(const MenuBarLayout::Item& item, int triesLeft)
{
    MenuBarClock::shared().after(lookAgainMs, this, [this, item, triesLeft] {
        auto fresh = MenuBarItems::itemsOf(item);
        if (!fresh)
            fresh = MenuBarItems::all();
        const MenuBarLayout::Item match = findAgain(item, *fresh);
        if (spannedByAScreen(match) || triesLeft < 1) {
            MenuBarItems::click(match);
            return;
        }
        pressWhenShown(item, triesLeft - 1);
    });
}

void MenuBarManager::summon(const MenuBarLayout::Item& item, bool alwaysHidden, bool menu)
{
    if (menu || MenuBarItems::isOwn(item)) {
        open(item, alwaysHidden);
        return;
    }
    const auto app = windowedApp(item);
    if (!app || app->bundlePath.empty()) {
        open(item, alwaysHidden);
        return;
    }
    const bool windowed = app->activationPolicy == desktop::ActivationPolicy::regular || hasWindow(app->pid, false);
    if (!windowed) {
        open(item, alwaysHidden);
        return;
    }
    desktop::Workspace::shared().activate(app->pid);
    const std::int64_t pid = app->pid;
    MenuBarClock::shared().after(summonWaitMs, this, [this, pid, item, alwaysHidden] {
        if (!hasWindow(pid, true))
            open(item, alwaysHidden);
    });
}

std::optional<desktop::RunningApplication> MenuBarManager::windowedApp(const MenuBarLayout::Item& item)
{
    if (item.isSystem() || !item.bundleID)
        return std::nullopt;
    for (const auto& app : desktop::Workspace::shared().runningApplications()) {
        if (app.bundleIdentifier != *item.bundleID)
            continue;
        const std::string& path = app.bundlePath;
        if (path.empty() || path.starts_with("/System/"))
            return std::nullopt;
        // An application nested inside another's bundle.
        if (path.size() >= 4 && path.substr(0, path.size() - 4).find(".app/") != std::string::npos)
            return std::nullopt;
        return app;
    }
    return std::nullopt;
}

bool MenuBarManager::hasWindow(std::int64_t pid, bool onScreenOnly)
{
    // The list holds mapped windows only where the desktop tells nothing
    // else, so both kinds of look read the same list.
    (void)onScreenOnly;
    for (const auto& window : desktop::MenuBarExtras::shared().windowList()) {
        if (window.ownerPid == pid && window.layer == 0 && window.bounds && window.bounds->size.width > smallestWindow
            && window.bounds->size.height > smallestWindow)
            return true;
    }
    return false;
}

} // namespace quillmere
