#include "app/base/AppPaths.h"
#include "app/capture/CaptureController.h"
#include "app/capture/StepCapture.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/main/AppDelegate.h"
#include "app/statusitem/StatusItemController.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

QAction* stepRow(StatusItemController& status, QMenu& menu)
{
    menu.clear();
    status.menuNeedsUpdate(menu);
    for (QAction* action : menu.actions())
        if (action->text().contains("Step"))
            return action;
    return nullptr;
}

TEST(StepMenu, TheStatusMenuShowsAndTogglesStepModeEachTimeItOpens)
{
    desktop::SimDesktop::shared().reset();
    std::filesystem::remove_all(AppPaths::dataFolder());
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.statusItem());
    QMenu menu;
    QAction* row = stepRow(*delegate.statusItem(), menu);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), "Start Step Mode");
    row->trigger();
    EXPECT_TRUE(delegate.captureController()->steps().active());
    row = stepRow(*delegate.statusItem(), menu);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), "Finish Step Mode (0)…");
    row->trigger();
    EXPECT_EQ(stepRow(*delegate.statusItem(), menu)->text(), "Start Step Mode");
    if (FloatingPanel* toast = Toast::current())
        toast->orderOut();
}

} // namespace
} // namespace quillmere
