#include "platform/desktop/DesktopTexts.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

namespace quillmere::desktop {
namespace {

class SimStatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimDesktop::shared().reset();
        for (const char* name : {"Arrow", "Divider", "Monitor"})
            appDefaults().remove(std::string("NSStatusItem Preferred Position ") + name);
    }
    static StatusBar& bar() { return StatusBar::system(); }

    static QPixmap picture(QSize points)
    {
        QPixmap image(points * 2);
        image.setDevicePixelRatio(2);
        image.fill(Qt::black);
        return image;
    }
};

TEST_F(SimStatusBarTest, ItemsAreMadeAndRemovedAndLaidFromTheRightEdgeOfTheMainScreen)
{
    StatusItem* first = bar().statusItem(statusItemLength::square);
    StatusItem* second = bar().statusItem(12);
    StatusItem* third = bar().statusItem(statusItemLength::variable);
    third->setImage(picture({40, 18}), false);
    EXPECT_EQ(bar().items(), (std::vector<StatusItem*>{first, second, third}));

    // The bar is the top 24 points of the 1440 × 900 primary screen.
    EXPECT_EQ(first->frame(), (Rect{{1440 - 24, 876}, {24, 24}}));
    EXPECT_EQ(second->frame(), (Rect{{1440 - 24 - 12, 876}, {12, 24}}));
    EXPECT_EQ(third->frame(), (Rect{{1440 - 36 - 48, 876}, {48, 24}}));
    EXPECT_EQ(third->anchor(), *third->frame());

    second->setVisible(false);
    EXPECT_FALSE(second->frame());
    EXPECT_EQ(third->frame()->minX(), 1440 - 24 - 48);

    QPointer<StatusItem> removed = first;
    bar().removeStatusItem(first);
    EXPECT_TRUE(removed.isNull());
    EXPECT_EQ(bar().items(), (std::vector<StatusItem*>{second, third}));
    EXPECT_EQ(third->frame()->maxX(), 1440);
}

TEST_F(SimStatusBarTest, RecordedPositionsPlaceNamedItemsSmallerFartherRight)
{
    appDefaults().setDouble("NSStatusItem Preferred Position Arrow", 0.0);
    appDefaults().setDouble("NSStatusItem Preferred Position Divider", 1.0);
    StatusItem* divider = bar().statusItem(12);
    divider->setAutosaveName("Divider");
    StatusItem* unnamed = bar().statusItem(statusItemLength::square);
    StatusItem* arrow = bar().statusItem(statusItemLength::square);
    arrow->setAutosaveName("Arrow");
    StatusItem* monitor = bar().statusItem(statusItemLength::square);
    monitor->setAutosaveName("Monitor");
    EXPECT_EQ(bar().items(), (std::vector<StatusItem*>{arrow, divider, unnamed, monitor}));

    // A position written later (the user moved it) takes effect at once.
    appDefaults().setDouble("NSStatusItem Preferred Position Monitor", 0.5);
    EXPECT_EQ(bar().items(), (std::vector<StatusItem*>{arrow, monitor, divider, unnamed}));
}

TEST_F(SimStatusBarTest, TheMenuIsRebuiltEachTimeItOpensAndItsRowsAct)
{
    StatusItem* item = bar().statusItem(statusItemLength::square);
    item->setMenu(std::make_unique<QMenu>());
    int builds = 0;
    int chosen = 0;
    item->setMenuNeedsUpdate([&](QMenu& menu) {
        ++builds;
        menu.clear();
        menu.addAction(QString("Build %1").arg(builds), [&] { ++chosen; });
        menu.addAction("Quit Quillmere");
    });

    item->performClick();
    ASSERT_TRUE(item->menu()->isVisible());
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(item->menu()->actions().size(), 2);
    EXPECT_EQ(item->menu()->actions()[0]->text(), "Build 1");
    item->menu()->actions()[0]->trigger();
    EXPECT_EQ(chosen, 1);
    item->menu()->close();

    // A right click opens it too, filled afresh.
    item->performClick(StatusItemEvent::Type::rightMouseUp);
    EXPECT_TRUE(item->menu()->isVisible());
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(item->menu()->actions()[0]->text(), "Build 2");
    item->menu()->close();

    item->refreshMenu();
    EXPECT_EQ(builds, 3);
}

TEST_F(SimStatusBarTest, AnItemWithoutAMenuSendsItsActionOnTheMouseUpsItAsksFor)
{
    StatusItem* item = bar().statusItem(statusItemLength::square);
    std::vector<StatusItemEvent> events;
    item->setAction([&](const StatusItemEvent& event) { events.push_back(event); });

    item->performClick(StatusItemEvent::Type::rightMouseUp);
    EXPECT_TRUE(events.empty()) << "left mouse-up only, unless asked";

    item->setSendsActionOn(statusItemSends::leftMouseUp | statusItemSends::rightMouseUp);
    item->performClick(StatusItemEvent::Type::leftMouseUp, modifier::option);
    item->performClick(StatusItemEvent::Type::rightMouseUp);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, StatusItemEvent::Type::leftMouseUp);
    EXPECT_EQ(events[0].modifiers, modifier::option);
    EXPECT_EQ(events[1].type, StatusItemEvent::Type::rightMouseUp);
    EXPECT_GT(events[1].number, events[0].number);

    // An action may take its own item away.
    item->setAction([&](const StatusItemEvent&) { bar().removeStatusItem(item); });
    item->performClick();
    EXPECT_TRUE(bar().items().empty());
}

TEST_F(SimStatusBarTest, TheButtonKeepsItsLooksAndSaysWhenTheyChange)
{
    StatusItem* item = bar().statusItem(statusItemLength::square);
    int changes = 0;
    QObject::connect(item, &StatusItem::changed, [&] { ++changes; });
    item->setImage(picture({18, 18}), true);
    item->setToolTip("Quillmere");
    item->setAccessibilityDescription("Quillmere");
    item->setAppearsDisabled(true);
    item->setAppearsDisabled(true);
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(item->imageIsTemplate());
    EXPECT_EQ(item->image().deviceIndependentSize(), QSizeF(18, 18));
    EXPECT_EQ(item->toolTip(), "Quillmere");
    EXPECT_TRUE(item->appearsDisabled());
}

TEST(DesktopTexts, TheTrayNoticeReadsInEveryLanguageOfTheBundle)
{
    const auto bundle = Bundle::open(QUILLMERE_BUNDLE_DIR);
    ASSERT_TRUE(bundle);
    const std::string_view notice = "Quillmere's menu lives in the system tray, and this desktop shows none. Use "
                                    "Quillmere's hot keys, or start Quillmere again to open its settings.";
    EXPECT_EQ(desktopText(*bundle, "en", notice), notice);
    EXPECT_NE(desktopText(*bundle, "de", notice).find("Tastenkürzel"), std::string::npos);
    EXPECT_NE(desktopText(*bundle, "zh-Hans", notice).find("系统托盘"), std::string::npos);
    EXPECT_NE(desktopText(*bundle, "ja", notice).find("システムトレイ"), std::string::npos);
    EXPECT_EQ(desktopText(*bundle, "fr", notice), notice);
}

} // namespace
} // namespace quillmere::desktop
