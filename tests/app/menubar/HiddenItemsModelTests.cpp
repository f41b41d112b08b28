#include "app/menubar/HiddenItemsModel.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Place = MenuBarLayout::Place;

// Items 20 points wide ending at the given right edges (y down).
std::vector<MenuBarLayout::Item> itemsEndingAt(const std::vector<double>& rights)
{
    std::vector<MenuBarLayout::Item> items;
    std::uint32_t number = 100;
    for (double right : rights)
        items.push_back({number++, "App" + std::to_string(number), std::nullopt, std::nullopt, {right - 20, 0, 20, 24}});
    return items;
}

TEST(HiddenItemsModel, ReloadKeysTheHiddenItemsAndSelectsTheRightmost)
{
    HiddenItemsModel model;
    int announcements = 0;
    QObject::connect(&model, &HiddenItemsModel::willChange, [&announcements] { ++announcements; });

    model.reload(itemsEndingAt({100, 120, 140, 160, 180, 400}), 200, std::nullopt, false);
    ASSERT_EQ(model.tiles().size(), 5u);
    EXPECT_EQ(model.selected(), 4);
    EXPECT_EQ(model.tiles()[0].key, "1");
    EXPECT_EQ(model.tiles()[4].place, Place::hidden);
    EXPECT_GT(announcements, 0);

    model.reload(itemsEndingAt({100}), std::nullopt, std::nullopt, false);
    EXPECT_TRUE(model.tiles().empty()) << "no divider, no tiles";
    EXPECT_EQ(model.selected(), 0);

    std::vector<double> rights;
    for (int i = 0; i < 40; ++i)
        rights.push_back(-1000 + 20 * i);
    model.reload(itemsEndingAt(rights), 200, std::nullopt, false);
    ASSERT_EQ(model.tiles().size(), 40u);
    EXPECT_EQ(model.tiles()[9].key, "0");
    EXPECT_EQ(model.tiles()[35].key, "Z");
    EXPECT_EQ(model.tiles()[36].key, std::nullopt);
    EXPECT_EQ(model.tiles()[39].key, std::nullopt);
}

TEST(HiddenItemsModel, AlwaysHiddenItemsOnlyWhenAsked)
{
    HiddenItemsModel model;
    const auto items = itemsEndingAt({50, 70, 150, 170});
    model.reload(items, 200, 100, false);
    ASSERT_EQ(model.tiles().size(), 2u);
    EXPECT_EQ(model.tiles()[0].item.frame.maxX(), 150);
    model.reload(items, 200, 100, true);
    ASSERT_EQ(model.tiles().size(), 4u);
    EXPECT_EQ(model.tiles()[0].place, Place::alwaysHidden);
    EXPECT_EQ(model.tiles()[1].place, Place::alwaysHidden);
    EXPECT_EQ(model.tiles()[2].place, Place::hidden);
    EXPECT_EQ(model.tiles()[0].item.frame.maxX(), 50) << "left to right with the others";
}

TEST(HiddenItemsModel, MoveStopsAtEitherEnd)
{
    HiddenItemsModel model;
    model.move(3);
    EXPECT_EQ(model.selected(), 0);
    model.reload(itemsEndingAt({100, 120, 140}), 200, std::nullopt, false);
    model.move(+100);
    EXPECT_EQ(model.selected(), 2);
    model.move(-100);
    EXPECT_EQ(model.selected(), 0);
    model.move(1);
    EXPECT_EQ(model.selected(), 1);
}

TEST(HiddenItemsModel, TilesCompareByItemPlaceAndKey)
{
    const auto item = itemsEndingAt({100}).front();
    const HiddenItemsModel::Tile a{item, Place::hidden, "1"};
    const HiddenItemsModel::Tile b{item, Place::hidden, "2"};
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a, (HiddenItemsModel::Tile{item, Place::hidden, "1"}));
}

TEST(HiddenItemsGeometry, RibbonSizes)
{
    struct Case {
        int tiles;
        double width, height;
    };
    const std::vector<Case> cases{{0, 470, 220}, {1, 470, 248}, {3, 470, 248}, {4, 558, 248}, {5, 688, 248},
        {6, 818, 248}, {7, 948, 248}, {8, 948, 394}, {14, 948, 394}, {15, 948, 540}, {22, 948, 686},
        {29, 948, 832}, {36, 948, 978}, {42, 948, 978}};
    for (const Case& c : cases) {
        const QSizeF size = HiddenItemsGeometry::ribbonSize(c.tiles, HiddenItemsGeometry::columnsFor(c.tiles));
        EXPECT_EQ(size, QSizeF(c.width, c.height)) << c.tiles << " tiles";
    }
    EXPECT_EQ(HiddenItemsGeometry::ribbonSize(0, 1), QSizeF(470, 220));
    EXPECT_EQ(HiddenItemsGeometry::ribbonSize(8, 7), QSizeF(948, 394));
}

} // namespace
} // namespace quillmere
