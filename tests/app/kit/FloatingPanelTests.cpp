#include "app/kit/FloatingPanel.h"
#include "app/kit/MenuAction.h"
#include "platform/desktop/WindowShape.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace quillmere {
namespace {

using namespace desktop;

class FloatingPanelTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }
    static SimDesktop& sim() { return SimDesktop::shared(); }
};

TEST_F(FloatingPanelTest, NeverTakesActivationFromTheFrontApplication)
{
    const auto editor = sim().addApplication("Editor", "com.example.editor");
    sim().makeFront(editor);

    FloatingPanel panel(QSize(200, 80));
    EXPECT_FALSE(panel.isVisible());
    panel.setFrameOrigin({100, 100});
    panel.orderFrontRegardless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(Workspace::shared().frontmostApplication()->pid, editor);

    // A click makes the panel key, the app stays in the background.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(sim().frontPid(), editor);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
    EXPECT_EQ(sim().frontPid(), editor);

    // Whereas a click on an ordinary window of the app brings the app front.
    QLineEdit ordinary;
    ordinary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ordinary));
    QTest::mouseClick(&ordinary, Qt::LeftButton);
    EXPECT_TRUE(sim().isSelfFront());
}

TEST_F(FloatingPanelTest, ShowingItLeavesTheKeyWindowAlone)
{
    QLineEdit field;
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));

    FloatingPanel panel(QSize(120, 40));
    panel.orderFrontRegardless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(QApplication::activeWindow(), &field);
}

TEST_F(FloatingPanelTest, PlacementIsInGlobalPointsAndClosingOnlyHides)
{
    FloatingPanel panel(QSize(300, 52));
    panel.setFrameOrigin({570, 812});
    EXPECT_EQ(panel.frame(), (Rect{{570, 812}, {300, 52}}));
    EXPECT_EQ(panel.geometry(), QRect(570, 36, 300, 52));
    EXPECT_EQ(panel.level(), FloatingPanel::floatingLevel);
    EXPECT_TRUE(panel.hasShadow());

    panel.orderFrontRegardless();
    panel.close();
    EXPECT_FALSE(panel.isVisible());
    panel.orderFrontRegardless();
    EXPECT_TRUE(panel.isVisible());
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(FloatingPanelTest, ClicksPassThroughAPanelThatIgnoresThem)
{
    FloatingPanel panel(QSize(100, 40));
    panel.setIgnoresMouseEvents(true);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowTransparentForInput);
    ASSERT_TRUE(desktop::inputRegion(&panel));
    EXPECT_TRUE(desktop::inputRegion(&panel)->isEmpty());

    // On screen: the panel stays there while it changes its mind.
    panel.setIgnoresMouseEvents(false);
    panel.setHitRegion(QRegion(10, 0, 40, 20));
    panel.orderFrontRegardless();
    panel.setIgnoresMouseEvents(true);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(desktop::inputRegion(&panel)->isEmpty());
    panel.setIgnoresMouseEvents(false);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(*desktop::inputRegion(&panel), QRegion(10, 0, 40, 20));
    panel.setHitRegion(std::nullopt);
    EXPECT_FALSE(desktop::inputRegion(&panel));
}

TEST(MenuAction, ItemRunsItsClosureAfterTheBuilderReturned)
{
    QMenu menu;
    int runs = 0;
    const auto build = [&] {
        auto counter = std::make_shared<int>(41);
        MenuAction::addItem(menu, "Copy", [&runs, counter] { runs = ++*counter; });
    };
    build();
    ASSERT_EQ(menu.actions().size(), 1);
    QAction* item = menu.actions().front();
    EXPECT_EQ(item->text(), "Copy");
    EXPECT_TRUE(item->shortcut().isEmpty());
    EXPECT_TRUE(qobject_cast<MenuAction*>(item->data().value<QObject*>()));
    item->trigger();
    EXPECT_EQ(runs, 42);
}

} // namespace
} // namespace quillmere
