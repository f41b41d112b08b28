#pragma once

#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/base/Preferences.h"
#include "app/menubar/MenuBarManager.h"
#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/base/ShellFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace quillmere::testing {

using desktop::SimDesktop;

const std::string prefix = "NSStatusItem Preferred Position ";

// The manager on the simulated bar with fresh settings and time by hand.
class MenuBarManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimDesktop::shared().reset();
        for (const char* name : {MenuBarManager::toggleName, MenuBarManager::dividerName, MenuBarManager::alwaysDividerName})
            desktop::appDefaults().remove(prefix + name);
        MenuBarClock::install(&clock);
        prefs.setMenuBarManagerEnabled(true);
        prefs.setMenuBarAutoHideSeconds(0);
        prefs.setMenuBarHiddenPanel(false);
        settle();
    }
    void TearDown() override
    {
        manager.reset();
        MenuBarClock::install(nullptr);
        SimDesktop::shared().reset();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static SimDesktop& sim() { return SimDesktop::shared(); }
    MenuBarManager& start()
    {
        manager = std::make_unique<MenuBarManager>(&prefs);
        return *manager;
    }
    desktop::StatusItem& arrow() { return *manager->roles()->first; }
    desktop::StatusItem& divider() { return *manager->roles()->second; }
    QAction* menuItem(QMenu& menu, const QString& title)
    {
        for (QAction* action : menu.actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }

    ShellFixture shell;
    Preferences& prefs = shell.start();
    ManualMenuBarClock clock;
    std::unique_ptr<MenuBarManager> manager;
};

} // namespace quillmere::testing
