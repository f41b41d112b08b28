#pragma once

#include "app/selftest/SuiteRig.h"
#include "core/menubar/MenuBarLayout.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/StatusBar.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {
class ClipboardService;
class ClipStore;
class HiddenItemsPanel;
class MenuBarManager;
class MenuBarSearchModel;
class Preferences;
class StatusItemController;
class UserDefaults;
} // namespace quillmere

namespace quillmere::SelfTest {

// The menu bar tools on the desktop's own menu bar: clip titles fitted to
// the menu, the arrow and dividers through every state of the hidden
// section, the hidden-items panel's keys, the item list and its search.
struct MenuBarRig {
    Sinks sinks;
    Preferences* preferences = nullptr;
    // Where the desktop remembers its status items' places.
    UserDefaults* positionDefaults = nullptr;
    std::function<std::unique_ptr<MenuBarManager>(Preferences&)> makeManager;
    std::function<std::unique_ptr<HiddenItemsPanel>(MenuBarManager&)> makePanel;
    std::function<std::optional<int>(const desktop::KeyEvent&)> panelItemIndex;
    // The app's own menu bar icon over a scratch history.
    std::function<std::unique_ptr<StatusItemController>(ClipboardService&, Preferences&)> makeOwnIcon;
    std::function<std::unique_ptr<ClipboardService>(std::unique_ptr<ClipStore>, Preferences&)> makeService;
    std::function<std::vector<MenuBarLayout::Item>()> listItems;
    std::function<std::unique_ptr<MenuBarSearchModel>()> makeSearch;
    std::function<std::optional<std::string>()> frontApplication;
    std::function<std::string()> ownBundleIdentifier;
    std::function<bool()> accessibilityTrusted;
    std::function<bool()> canMakeEventTap;
    std::function<std::vector<desktop::Screen>()> screens;
    std::filesystem::path temporaryFolder;

    static MenuBarRig shipped(const SuiteContext& context);
};

void menuBarManager(const MenuBarRig& rig);

} // namespace quillmere::SelfTest
