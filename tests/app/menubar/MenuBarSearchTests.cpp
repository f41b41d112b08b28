#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/PermissionHelp.h"
#include "app/kit/Toast.h"
#include "app/menubar/MenuBarSearchPanel.h"
#include "app/menubar/MenuBarSearchView.h"
#include "tests/app/menubar/ManagerFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace quillmere {
namespace {

using Place = MenuBarLayout::Place;
using testing::MenuBarManagerTest;

MenuBarLayout::Item item(std::uint32_t number, std::string owner, std::optional<std::string> title, double x)
{
    return {number, std::move(owner), std::nullopt, std::move(title), {x, 0, 20, 24}};
}

TEST(MenuBarSearchModel, FiltersPlacesAndWrapsTheSelection)
{
    MenuBarSearchModel model;
    const std::vector<MenuBarLayout::Item> items{item(1, "Weather", "Sunny", 1400), item(2, "Notes", "Sync", 1300),
        item(3, "Dropbox", std::nullopt, 900), item(3, "Twin", std::nullopt, 100)};
    model.reload(items, 1000, std::nullopt, {0, 0, 1440, 900}, std::nullopt);
    ASSERT_EQ(model.all().size(), 4u);
    model.setQuery("   ");
    ASSERT_EQ(model.rows().size(), 4u) << "only spaces lists everything";
    model.setQuery("drop");
    ASSERT_EQ(model.rows().size(), 1u);
    EXPECT_EQ(model.rows()[0].place, Place::hidden);
    EXPECT_EQ(model.selected(), 0);

    model.setQuery("");
    model.move(-1);
    EXPECT_EQ(model.selected(), static_cast<int>(model.rows().size()) - 1) << "Up on the first selects the last";
    model.move(1);
    EXPECT_EQ(model.selected(), 0);
    model.setQuery("nothing like it");
    model.move(1);
    EXPECT_EQ(model.selected(), 0);
}

TEST(MenuBarSearchView, BadgesButtonsAndEmptyTexts)
{
    EXPECT_EQ(MenuBarSearchView::badge(Place::shown), std::nullopt);
    EXPECT_EQ(MenuBarSearchView::badge(Place::behindNotch), L("Behind the notch"));
    EXPECT_EQ(MenuBarSearchView::moveButton(Place::shown)->first, L("Hide"));
    EXPECT_EQ(MenuBarSearchView::moveButton(Place::hidden)->first, L("Show"));
    EXPECT_EQ(MenuBarSearchView::moveButton(Place::offScreen), std::nullopt);
    EXPECT_EQ(MenuBarSearchView::emptyText(""), L("No menu bar items found"));
    EXPECT_EQ(MenuBarSearchView::emptyText("  "), L("Nothing called “%@”", "  "));
}

// The search over the simulated bar: a shown item, two untitled hidden
// items of one application.
class MenuBarSearchTest : public MenuBarManagerTest {
protected:
    void SetUp() override
    {
        MenuBarManagerTest::SetUp();
        start();
        weather = sim().addApplication("Weather", "com.example.weather", desktop::ActivationPolicy::accessory);
        tool = sim().addApplication("Tool", "com.example.tool", desktop::ActivationPolicy::accessory);
        sunny = bar().addExtra({.pid = weather, .description = "Sunny", .width = 30, .position = -1});
        first = bar().addExtra({.pid = tool, .width = 20, .position = 5});
        second = bar().addExtra({.pid = tool, .width = 20, .position = 6});
        search = std::make_unique<MenuBarSearchPanel>(*manager);
    }
    void TearDown() override
    {
        search.reset();
        MenuBarManagerTest::TearDown();
    }
    static desktop::SimStatusBar& bar() { return sim().statusBar(); }
    int rowOf(std::uint32_t extra, int index) const
    {
        const auto& rows = search->model().rows();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[i].item.windowID == MenuBarItems::accessibilityNumber(extra, index))
                return i;
        return -1;
    }
    bool press(int code)
    {
        desktop::KeyEvent event;
        event.keyCode = code;
        return search->handle(event);
    }

    std::int64_t weather = 0, tool = 0;
    std::uint32_t sunny = 0, first = 0, second = 0;
    std::unique_ptr<MenuBarSearchPanel> search;
};

TEST_F(MenuBarSearchTest, OpensUnderTheMenuBarAndKeepsItsStateWhileOpen)
{
    search->show();
    ASSERT_TRUE(search->panel());
    const auto frame = search->panel()->frame();
    EXPECT_EQ(frame.size, (desktop::Size{420, 380}));
    EXPECT_DOUBLE_EQ(frame.maxY(), 876 - 60);
    EXPECT_DOUBLE_EQ(frame.midX(), 720);
    EXPECT_EQ(search->panel()->level(), FloatingPanel::statusLevel);

    const auto& rows = search->model().rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rowOf(tool, 0)].place, Place::offScreen) << "pushed past the left edge while closed";
    search->model().setQuery("weather");
    search->show();
    EXPECT_EQ(search->model().query(), "weather") << "an open search is only brought forward";
    QDir::temp().mkpath(".");
    search->view()->grab().save(QDir::temp().filePath("menubar-search.png"));

    EXPECT_FALSE(press(48)) << "Tab passes on";
    search->model().setQuery("no such item");
    EXPECT_TRUE(press(36));
    EXPECT_TRUE(search->panel()) << "Return on an empty list does nothing";
    EXPECT_TRUE(press(53));
    EXPECT_FALSE(search->panel());

    search->show();
    EXPECT_EQ(search->model().query(), "") << "reopening starts afresh";
}

TEST_F(MenuBarSearchTest, ReturnOpensTheSelectedItem)
{
    search->show();
    search->model().setQuery("sunny");
    EXPECT_TRUE(press(76));
    EXPECT_FALSE(search->panel());
    EXPECT_TRUE(manager->expanded());
    clock.advance(40);
    EXPECT_EQ(bar().extra(sunny)->presses, 1);
}

TEST_F(MenuBarSearchTest, HideAndShowDragTheRightTwinAcrossTheDivider)
{
    search->show();
    const auto row = search->model().rows()[rowOf(tool, 1)];
    search->move(row, false);
    EXPECT_TRUE(search->isMoving());
    search->move(search->model().rows()[rowOf(weather, 0)], true);
    clock.advance(3000);
    EXPECT_FALSE(search->isMoving());
    // The second untitled item now lies right of the divider; the first stays.
    const auto positions = *manager->positions();
    const auto all = MenuBarItems::all();
    for (const auto& listed : all) {
        if (listed.windowID == MenuBarItems::accessibilityNumber(tool, 1))
            EXPECT_GT(listed.frame.minX(), positions.divider);
        if (listed.windowID == MenuBarItems::accessibilityNumber(tool, 0))
            EXPECT_LT(listed.frame.maxX(), positions.divider + 1);
        if (listed.windowID == MenuBarItems::accessibilityNumber(weather, 0))
            EXPECT_GT(listed.frame.minX(), positions.divider) << "the second request was ignored";
    }
    EXPECT_EQ(search->model().rows()[rowOf(tool, 1)].place, Place::shown);
    ASSERT_TRUE(search->panel()) << "the panel stays open through the move";
}

TEST_F(MenuBarSearchTest, TurnsHidingOnOrSaysWhatWentWrong)
{
    prefs.setMenuBarManagerEnabled(false);
    settle();
    search->show();
    const auto row = search->model().rows()[rowOf(weather, 0)];
    search->move(row, true);
    ASSERT_TRUE(Toast::current());
    EXPECT_TRUE(prefs.menuBarManagerEnabled());
    settle();
    clock.advance(3000);
    EXPECT_FALSE(search->isMoving());
    const auto positions = *manager->positions();
    for (const auto& listed : MenuBarItems::all())
        if (listed.windowID == row.item.windowID)
            EXPECT_LT(listed.frame.maxX(), positions.divider + 1) << "hidden after turning hiding on";

    // A title that changed since the listing is not found.
    search->model().setQuery("sunny");
    const auto stale = search->model().rows().front();
    bar().extra(sunny)->description = "Rainy";
    search->move(stale, false);
    clock.advance(400);
    EXPECT_FALSE(search->isMoving());
}

TEST_F(MenuBarSearchTest, WithoutKeysAndGrabsItSaysWhatIsMissingAndStaysOpen)
{
    sim().permissions.accessibility = false;
    sim().permissions.eventTap = false;
    search->show();
    ASSERT_TRUE(search->view());
    const QString explanation = permission_help::explanation(Localization::shared());
    const auto toastText = [] {
        FloatingPanel* toast = Toast::current();
        const auto* message = toast ? toast->findChild<QLabel*>("message") : nullptr;
        return message ? message->text() : QString();
    };

    // The hint's press explains instead of opening nothing.
    QPushButton* hint = nullptr;
    for (auto* button : search->view()->findChildren<QPushButton*>())
        if (button->text() == L("Allow Accessibility to see what each item is. Already on? Remove Quillmere from the list and add it again"))
            hint = button;
    ASSERT_TRUE(hint);
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_EQ(toastText(), explanation);
    EXPECT_TRUE(search->panel()) << "the search stays open";

    // Hide and Show say the same instead of doing nothing.
    Toast::current()->close();
    search->move(search->model().rows()[rowOf(weather, 0)], true);
    EXPECT_EQ(toastText(), explanation);
    EXPECT_FALSE(search->isMoving());
}

} // namespace
} // namespace quillmere
