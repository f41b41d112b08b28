#include "app/base/MenuBarClock.h"
#include "app/kit/DecorativeEffects.h"
#include "app/shelf/CarouselLayout.h"
#include "app/shelf/ShelfCarousel.h"
#include "app/shelf/ShelfView.h"
#include "tests/app/shelf/ShelfFixture.h"

#include <QCoreApplication>
#include <QAccessible>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace quillmere {
namespace {

using testing::ShelfFixture;

struct PickCase {
    const char* what;
    carousel::Centres centres;
    bool visible;
    double now;
    bool busy;
    std::optional<std::int64_t> picked;
};

TEST(CarouselPick, ChoosesTheCardUnderTheMiddle)
{
    // A row 1000 wide: the middle is at 500.
    const std::vector<PickCase> cases = {
        {"first card at the very start", {{1, 132}, {2, 368}}, true, 10, false, 1},
        {"first card at 131 still counts as the start", {{1, 131}, {2, 367}}, true, 10, false, 1},
        {"117.9 from the middle selects", {{1, 0}, {2, 382.1}}, true, 10, false, 2},
        {"exactly 118 leaves the selection", {{1, 0}, {2, 382}}, true, 10, false, std::nullopt},
        {"a later centre wins only when strictly closer", {{1, -200}, {3, 490}, {2, 510}}, true, 10, false, 3},
        {"hidden content selects nothing", {{1, 0}, {2, 500}}, false, 10, false, std::nullopt},
        {"during the shelf's own scroll", {{1, 0}, {2, 500}}, true, 5, false, std::nullopt},
        {"while a card flies or vanishes", {{1, 0}, {2, 500}}, true, 10, true, std::nullopt},
        {"no centres", {}, true, 10, false, std::nullopt},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        carousel::PickInput input{c.visible, c.now, 6, c.busy, std::int64_t{1}, 1000};
        EXPECT_EQ(carousel::pickCentered(c.centres, input), c.picked);
    }
}

TEST(CarouselPick, LaterReportsReplaceEarlierOnes)
{
    carousel::Centres merged{{1, 10}, {2, 20}};
    carousel::merge(merged, {{2, 25}, {3, 30}});
    EXPECT_EQ(merged, (carousel::Centres{{1, 10}, {2, 25}, {3, 30}}));
}

TEST(CarouselLayoutRules, OneDividerAfterTheLastPinnedClip)
{
    const auto clips = [](std::vector<bool> pinned) {
        std::vector<ClipItem> items;
        for (std::size_t i = 0; i < pinned.size(); ++i) {
            ClipItem item;
            item.id = std::int64_t(i + 1);
            item.pinned = pinned[i];
            items.push_back(item);
        }
        return items;
    };
    const auto dividers = [](const carousel::Layout& layout) {
        std::vector<int> after;
        for (const carousel::Slot& slot : layout.cards)
            if (slot.dividerAfter)
                after.push_back(slot.index);
        return after;
    };
    EXPECT_EQ(dividers(carousel::layout(clips({true, true, false, false, false}), 1000)), std::vector<int>{1});
    EXPECT_TRUE(dividers(carousel::layout(clips({true, true, true}), 1000)).empty());
    EXPECT_TRUE(dividers(carousel::layout(clips({false, false}), 1000)).empty());
    const carousel::Layout row = carousel::layout(clips({false, false, false}), 1000);
    EXPECT_EQ(row.cards[0].centre(), 132);
    EXPECT_EQ(row.cards[1].left - row.cards[0].left, 236);
}

class CarouselTest : public ::testing::Test, protected ShelfFixture {
protected:
    CarouselTest()
    {
        for (int i = 0; i < 12; ++i)
            add(ClipKind::text, "clip " + std::to_string(i));
        load();
        state.geometry.screenWidth = 1080;
        view.resize(1200, 640);
        state.setExpanded(true);
        state.setContentVisible(true);
        view.finishAnimations();
    }

    ShelfView view{model, state, *shell.localization, [] {}, [] {}};
    ShelfCarousel& row = *view.carousel();
};

TEST_F(CarouselTest, ScrollingSelectsAndDoesNotScrollBack)
{
    ASSERT_EQ(row.width(), 1000);
    state.scrolledByAppUntil = 0;
    row.scrollBy(236 * 3);
    ASSERT_TRUE(model.selectedID());
    EXPECT_EQ(state.pickedByScroll, model.selectedID());
    const double before = row.scroll();
    QCoreApplication::processEvents();
    EXPECT_EQ(row.scroll(), before);
    // A wheel's vertical steps move the row sideways.
    QWheelEvent wheel(QPointF(500, 100), QPointF(500, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&row, &wheel);
    EXPECT_GT(row.scroll(), before);
}

TEST_F(CarouselTest, AnotherSelectionScrollsToItsCard)
{
    const std::int64_t target = model.items()[8].id;
    model.setSelectedID(target);
    EXPECT_FALSE(state.pickedByScroll);
    EXPECT_GT(state.scrolledByAppUntil, MenuBarClock::shared().now());
    row.finishAnimations();
    EXPECT_NEAR(row.cardRect(target).center().x(), row.width() / 2.0, 0.5);
    // The row's own scroll does not turn into a selection.
    row.scrollBy(0);
    EXPECT_EQ(model.selectedID(), target);
}

TEST_F(CarouselTest, FacesAreDrawnOnceAndKept)
{
    QImage frame(row.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    row.render(&frame);
    const int first = row.faceRenders();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 8); // lazy: only the cards in view
    row.render(&frame);
    EXPECT_EQ(row.faceRenders(), first);
}

TEST_F(CarouselTest, AtRestTheRowIsOnePictureRedrawnOnlyWhenItChanges)
{
    QImage frame(row.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    row.render(&frame);
    const int layers = row.layerRenders();
    EXPECT_EQ(layers, 1);
    row.render(&frame);
    EXPECT_EQ(row.layerRenders(), layers) << "the light round the card is all that is drawn again";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"another card selected", [&] { model.setSelectedID(model.items()[3].id); }},
        {"the row scrolled", [&] { row.scrollBy(40); }},
        {"a card pinned", [&] { row.actions().togglePinned(model.items()[5]); drain(model); model.reload(true); }},
    };
    int expected = layers;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        row.finishAnimations();
        row.render(&frame);
        EXPECT_EQ(row.layerRenders(), ++expected);
    }
}

TEST_F(CarouselTest, DoubleClickPastesTheLoadedClipOnly)
{
    std::vector<std::string> pasted;
    model.onPaste = [&](const ClipItem& item, bool) { pasted.push_back(item.text); };
    const ClipItem third = model.items()[2];
    view.actions().pasteCard(third, false);
    ClipItem gone = third;
    gone.id = 99999;
    view.actions().pasteCard(gone, false);
    EXPECT_EQ(pasted, std::vector<std::string>{third.text});
    EXPECT_EQ(model.selectedID(), third.id);
}

} // namespace
} // namespace quillmere

namespace quillmere {
namespace {

TEST_F(CarouselTest, EachCardIsAnAccessibleButtonWithActions)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&row);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->childCount(), 12);
    QAccessibleInterface* card = list->child(0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->role(), QAccessible::Button);
    EXPECT_TRUE(card->state().selected);
    EXPECT_FALSE(list->child(1)->state().selected);
    EXPECT_TRUE(card->text(QAccessible::Name).contains("clip 11"));
    QAccessibleActionInterface* actions = card->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), "Paste as plain text", "Pin"}));
    const int revision = service->revision();
    actions->doAction("Pin");
    service->finishWrites();
    EXPECT_EQ(service->revision(), revision + 1);
    model.reload(true);
    EXPECT_EQ(list->child(0)->actionInterface()->actionNames().last(), "Unpin");
}

} // namespace
} // namespace quillmere
