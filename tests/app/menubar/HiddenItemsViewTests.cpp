#include "app/base/L.h"
#include "app/base/MenuBarClock.h"
#include "app/menubar/HiddenItemsLayout.h"
#include "app/menubar/HiddenItemsView.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace layout = HiddenItemsLayout;

std::vector<HiddenItemsModel::Tile> tiles(int count)
{
    std::vector<HiddenItemsModel::Tile> list;
    for (int i = 0; i < count; ++i)
        list.push_back({{static_cast<std::uint32_t>(100 + i), "App " + std::to_string(i), std::nullopt,
                           "Item " + std::to_string(i), {}},
            MenuBarLayout::Place::hidden, MenuBarLayout::panelKey(i)});
    return list;
}

TEST(HiddenItemsLayout, CardsRowsAndCentres)
{
    const QSizeF panel(1000, 500);
    EXPECT_DOUBLE_EQ(layout::cardCenter(0, 1, panel, 24).x(), 500) << "one card sits in the middle";
    EXPECT_DOUBLE_EQ(layout::cardCenter(0, 1, panel, 24).y(), 24 + 54 + 60);
    const auto eight = layout::rows(8);
    ASSERT_EQ(eight.size(), 2u);
    EXPECT_EQ(eight[0].size(), 7u);
    EXPECT_EQ(eight[1], std::vector<int>{7});
    EXPECT_DOUBLE_EQ(layout::cardCenter(7, 8, panel, 24).x(), layout::cardCenter(0, 8, panel, 24).x())
        << "the eighth card starts the second row under the first column";
    EXPECT_DOUBLE_EQ(layout::cardCenter(7, 8, panel, 24).y() - layout::cardCenter(0, 8, panel, 24).y(), 146);
    EXPECT_DOUBLE_EQ(layout::cardCenter(0, 8, panel, 24).x(), 500 - (116 * 7 + 14 * 6) / 2.0 + 58);
}

TEST(HiddenItemsLayout, EntranceStaggerFromTheRight)
{
    EXPECT_DOUBLE_EQ(layout::entranceDelay(11, 12), 0.02);
    EXPECT_DOUBLE_EQ(layout::entranceDelay(10, 12), 0.045);
    EXPECT_DOUBLE_EQ(layout::entranceDelay(1, 12), 0.27);
    EXPECT_DOUBLE_EQ(layout::entranceDelay(0, 12), 0.27);
}

TEST(HiddenItemsLayout, FlightPath)
{
    const QPointF start(300, 200), end(600, 12);
    const auto begin = layout::flight(0, 0, start, end);
    EXPECT_EQ(begin.centre, start);
    EXPECT_DOUBLE_EQ(begin.scale, 1.07);
    EXPECT_DOUBLE_EQ(begin.opacity, 1);
    const auto middle = layout::flight(0.5, 0, start, end);
    EXPECT_DOUBLE_EQ(middle.rotation, 7);
    EXPECT_DOUBLE_EQ(layout::flight(0.5, 0, end, start).rotation, -7) << "tilts the other way going left";
    const auto done = layout::flight(1, 0, start, end);
    EXPECT_EQ(done.centre, end);
    EXPECT_NEAR(done.scale, 0.18, 1e-12);
    EXPECT_DOUBLE_EQ(done.opacity, 0);
    EXPECT_DOUBLE_EQ(layout::flight(0.14, 0.14, start, end).opacity, 0) << "a ghost fades in after its lag";
    const auto ghosts = layout::ghosts();
    ASSERT_EQ(ghosts.size(), 3u);
    EXPECT_NEAR(ghosts[0].fill, 0.214, 1e-12);
    EXPECT_NEAR(ghosts[2].border, 0.28, 1e-12);
}

TEST(HiddenItemsLayout, CardLooksAndTexts)
{
    HiddenItemsModel model;
    model.setTiles(tiles(3));
    model.setContentVisible(true);
    model.setSelected(2);
    EXPECT_DOUBLE_EQ(layout::cardLook(2, model).scale, 1.07);
    EXPECT_DOUBLE_EQ(layout::cardLook(2, model).offsetY, -6);
    model.setLaunching(102);
    EXPECT_FALSE(layout::cardLook(2, model).selected) << "the launching card loses its lift";
    EXPECT_DOUBLE_EQ(layout::cardLook(2, model).opacity, 0) << "its copy flies";
    EXPECT_DOUBLE_EQ(layout::cardLook(0, model).opacity, 0.45);
    EXPECT_DOUBLE_EQ(layout::cardLook(0, model).scale, 0.94);
    model.motion = false;
    EXPECT_DOUBLE_EQ(layout::cardLook(2, model).opacity, 1) << "without motion the picked card stays";

    EXPECT_EQ(layout::countText(0), QString());
    EXPECT_EQ(layout::countText(1), L("1 item"));
    EXPECT_EQ(layout::countText(5), L("%d items", 5));
    EXPECT_EQ(layout::hints(12).front().first, QString::fromStdString(MenuBarLayout::panelKeysSummary(12)));
    HiddenItemsModel::Tile always = tiles(1).front();
    always.item.title.reset();
    always.place = MenuBarLayout::Place::alwaysHidden;
    EXPECT_EQ(layout::subtitle(always), L("Always hidden"));
    always.place = MenuBarLayout::Place::hidden;
    EXPECT_EQ(layout::subtitle(always), " ");

    HiddenItemsModel empty;
    EXPECT_EQ(layout::panelTint(empty), layout::defaultTint());
}

class HiddenItemsMotion : public ::testing::Test {
protected:
    HiddenItemsMotion() { MenuBarClock::install(&clock); }
    ~HiddenItemsMotion() override { MenuBarClock::install(nullptr); }

    double now() const { return clock.now(); }
    // The model of a panel about to open with that many cards.
    static void fill(HiddenItemsModel& model, int count)
    {
        model.setTiles(tiles(count));
        model.setSelected(count - 1);
        model.geometry.full = HiddenItemsGeometry::ribbonSize(count, HiddenItemsGeometry::columnsFor(count));
        model.geometry.anchorOffset = 120;
    }

    ManualMenuBarClock clock;
};

TEST_F(HiddenItemsMotion, TheRibbonGrowsAndFoldsAlongItsAnimation)
{
    HiddenItemsModel model;
    fill(model, 3);
    HiddenItemsView view(model, [] { return true; }, [](const HiddenItemsModel::Tile&, bool) {}, [] {});
    const HiddenItemsViewMotion& motion = view.motion();
    EXPECT_DOUBLE_EQ(motion.ribbon(now()).width, model.geometry.anchorWidth);
    EXPECT_DOUBLE_EQ(motion.ribbon(now()).shift, 120) << "the sliver hangs under the arrow";

    const ShelfAnimation opening = ShelfAnimation::spring(0.36, 0.78);
    model.setExpanded(true, opening);
    EXPECT_DOUBLE_EQ(motion.ribbon(now()).width, model.geometry.anchorWidth) << "it starts from the sliver";
    clock.advance(60);
    const auto growing = motion.ribbon(now());
    // All four values of the shape, its frame and its shadow move together along the spring.
    const double way = opening.progress(0.06);
    ASSERT_GT(way, 0.1);
    ASSERT_LT(way, 0.9);
    const auto along = [way](double from, double to) { return from + (to - from) * way; };
    EXPECT_NEAR(growing.width, along(model.geometry.anchorWidth, model.geometry.full.width()), 1e-6);
    EXPECT_NEAR(growing.height, along(6, model.geometry.full.height()), 1e-6);
    EXPECT_NEAR(growing.radius, along(3, 30), 1e-6);
    EXPECT_NEAR(growing.shoulder, along(3, 14), 1e-6);
    EXPECT_NEAR(growing.frameHeight, along(46, model.geometry.full.height() + 40), 1e-6);
    EXPECT_NEAR(growing.shift, along(120, 0), 1e-6);
    EXPECT_NEAR(growing.shadowRadius, along(6, 36), 1e-6);
    clock.advance(2000);
    const auto grown = motion.ribbon(now());
    EXPECT_DOUBLE_EQ(grown.width, model.geometry.full.width());
    EXPECT_DOUBLE_EQ(grown.height, model.geometry.full.height());
    EXPECT_DOUBLE_EQ(grown.shoulder, 14);
    EXPECT_DOUBLE_EQ(grown.shift, 0);

    // Without an animation (a ribbon dissolving after a pick) it just goes.
    model.setExpanded(false);
    EXPECT_DOUBLE_EQ(motion.ribbon(now()).width, model.geometry.anchorWidth);
}

TEST_F(HiddenItemsMotion, CardsDropInRightToLeftAndLeaveTogether)
{
    HiddenItemsModel model;
    fill(model, 12);
    model.setExpanded(true);
    HiddenItemsView view(model, [] { return true; }, [](const HiddenItemsModel::Tile&, bool) {}, [] {});
    const HiddenItemsViewMotion& motion = view.motion();
    model.setContentVisible(true);
    EXPECT_DOUBLE_EQ(motion.card(11, now()).opacity, 0) << "nothing shows before its delay";
    clock.advance(30);
    EXPECT_GT(motion.progress(11, now()).enter, 0) << "the right-most card first, after 0.02 s";
    EXPECT_DOUBLE_EQ(motion.progress(10, now()).enter, 0);
    EXPECT_GT(motion.card(11, now()).blur, 0);
    clock.advance(230);
    EXPECT_DOUBLE_EQ(motion.progress(0, now()).enter, 0) << "the eleventh card from the right on waits 0.27 s";
    clock.advance(2000);
    for (int i : {0, 5, 11}) {
        const auto look = motion.card(i, now());
        EXPECT_DOUBLE_EQ(look.opacity, 1);
        EXPECT_DOUBLE_EQ(look.blur, 0);
    }

    model.setContentVisible(false, ShelfAnimation::easeIn(0.14));
    clock.advance(70);
    EXPECT_NEAR(motion.content(now()), 0.875, 1e-9) << "the content fades along the closing's ease-in";
    EXPECT_DOUBLE_EQ(motion.progress(0, now()).enter, motion.progress(11, now()).enter) << "all leave at once";
    EXPECT_LT(motion.progress(0, now()).enter, 1);
}

TEST_F(HiddenItemsMotion, SelectionLiftsWithASpringAndAPickDissolves)
{
    HiddenItemsModel model;
    fill(model, 3);
    model.setExpanded(true);
    model.setContentVisible(true);
    HiddenItemsView view(model, [] { return true; }, [](const HiddenItemsModel::Tile&, bool) {}, [] {});
    const HiddenItemsViewMotion& motion = view.motion();
    EXPECT_DOUBLE_EQ(motion.card(2, now()).scale, 1.07);
    model.move(-1);
    clock.advance(40);
    const double rising = motion.card(1, now()).scale;
    const double sinking = motion.card(2, now()).scale;
    EXPECT_GT(rising, 1);
    EXPECT_LT(rising, 1.07);
    EXPECT_GT(sinking, 1);
    EXPECT_LT(sinking, 1.07);
    clock.advance(2000);
    EXPECT_DOUBLE_EQ(motion.card(1, now()).scale, 1.07);
    EXPECT_DOUBLE_EQ(motion.card(1, now()).offsetY, -6);

    model.setLaunching(101);
    model.setDissolving(true, ShelfAnimation::easeOut(0.16));
    clock.advance(80);
    // An ease-out half way: 1 − 0.5³ of the way down.
    EXPECT_NEAR(motion.presence(now()), 0.125, 1e-9);
    EXPECT_LT(motion.card(1, now()).opacity, 1) << "the picked card gives way to its flying copy";
    EXPECT_GT(motion.card(0, now()).opacity, 0.45) << "the others dim on their way";
    clock.advance(200);
    EXPECT_DOUBLE_EQ(motion.presence(now()), 0);
    EXPECT_DOUBLE_EQ(motion.card(0, now()).opacity, 0.45);
    EXPECT_DOUBLE_EQ(motion.card(1, now()).opacity, 0);
}

// A pixel at a point of a picture drawn at any pixel ratio.
QRgb at(const QImage& image, double x, double y)
{
    const double ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

class HiddenItemsViewRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::SimDesktop::shared().reset();
        MenuBarClock::install(&clock);
    }
    void TearDown() override { MenuBarClock::install(nullptr); }

    QImage render(HiddenItemsModel& model, const char* name)
    {
        const QSizeF full = model.geometry.full;
        HiddenItemsView view(model, [] { return true; }, [this](const HiddenItemsModel::Tile& tile, bool menu) {
            opened.push_back({tile.item.windowID, menu});
        }, [this] { ++closes; });
        view.resize(static_cast<int>(full.width() + 140), static_cast<int>(full.height() + 24 + 90));
        QImage image = view.grab().toImage();
        image.save(QDir::temp().filePath(QString("hidden-items-%1.png").arg(name)));
        return image;
    }

    ManualMenuBarClock clock;
    std::vector<std::pair<std::uint32_t, bool>> opened;
    int closes = 0;
};

TEST_F(HiddenItemsViewRender, EveryStateDraws)
{
    HiddenItemsModel model;
    model.geometry.full = HiddenItemsGeometry::ribbonSize(0, 1);
    const QImage sliver = render(model, "sliver");
    const double middle = sliver.width() / sliver.devicePixelRatio() / 2;
    EXPECT_GT(qAlpha(at(sliver, middle, 24 + 2)), 200) << "the sliver under the arrow";
    EXPECT_EQ(qAlpha(at(sliver, middle, 24 + 60)), 0);

    model.setExpanded(true);
    model.setContentVisible(true);
    const QImage empty = render(model, "empty");
    EXPECT_GT(qAlpha(at(empty, middle, 24 + 100)), 200);

    model.setTiles(tiles(9));
    model.setSelected(8);
    model.geometry.full = HiddenItemsGeometry::ribbonSize(9, 7);
    const QImage cards = render(model, "cards");
    const QSizeF points = QSizeF(cards.size()) / cards.devicePixelRatio();
    const QPointF centre = layout::cardCenter(0, 9, points, 24);
    EXPECT_GT(qGray(at(cards, centre.x() + 30, centre.y() - 20)), 15) << "a card's face is lighter than black";

    model.setLaunching(104);
    clock.advance(100);
    const QImage flying = render(model, "flying");
    EXPECT_FALSE(flying.isNull());
}

TEST_F(HiddenItemsViewRender, HoverSelectsAndClicksOpenOrClose)
{
    HiddenItemsModel model;
    model.setTiles(tiles(3));
    model.geometry.full = HiddenItemsGeometry::ribbonSize(3, 3);
    model.setExpanded(true);
    model.setContentVisible(true);
    HiddenItemsView view(model, [] { return true; }, [this](const HiddenItemsModel::Tile& tile, bool menu) {
        opened.push_back({tile.item.windowID, menu});
    }, [this] { ++closes; });
    view.resize(610, 362);
    const QPointF first = layout::cardCenter(0, 3, view.size(), 24);
    EXPECT_EQ(view.cardAt(first), 0);
    EXPECT_EQ(view.cardAt(QPointF(5, 300)), std::nullopt);
    view.show();
    QTest::mouseMove(&view, first.toPoint());
    EXPECT_EQ(model.selected(), 0);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, first.toPoint());
    EXPECT_EQ(opened, (std::vector<std::pair<std::uint32_t, bool>>{{100, true}}));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_EQ(closes, 1);

    // While an item is being opened hovering changes nothing.
    model.setLaunching(100);
    QTest::mouseMove(&view, layout::cardCenter(2, 3, view.size(), 24).toPoint());
    EXPECT_EQ(model.selected(), 0);
}

} // namespace
} // namespace quillmere
