#include "app/base/MenuBarClock.h"
#include "app/kit/ShelfPanel.h"
#include "app/shelf/ShelfController.h"
#include "app/shelf/ShelfCarousel.h"
#include "app/shelf/ShelfImages.h"
#include "app/shelf/ShelfView.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/WindowShape.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "tests/app/shelf/ShelfFixture.h"
#include "tests/support/KeyEvents.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quillmere {
namespace {

using namespace desktop;
using testing::ShelfFixture;

KeyEvent key(int keyCode, ModifierFlags modifiers = 0, std::string characters = "")
{
    return testing::keyDown(keyCode, modifiers, std::move(characters));
}

// The shelf over a real history on the simulated desktop, time by hand.
class ShelfControllerTest : public ::testing::Test, protected ShelfFixture {
protected:
    ShelfControllerTest()
    {
        MenuBarClock::install(&clock);
        sim().statusBar().reducedMotion = false;
        add(ClipKind::text, "first");
        add(ClipKind::link, "https://example.com/shelf");
        add(ClipKind::text, "newest");
        controller = std::make_unique<ShelfController>(*service, &preferences);
        controller->dryRun = true;
    }
    ~ShelfControllerTest() override
    {
        controller.reset();
        MenuBarClock::install(nullptr);
        sim().statusBar().setNotchWidth(0);
    }

    static SimDesktop& sim() { return SimDesktop::shared(); }
    static Screen screen() { return *screens::main(); }
    ShelfState& shelfState() { return controller->state(); }
    ClipboardViewModel& shelfModel() { return controller->model(); }
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // A copy of another application, as the service records it.
    void copied(const std::string& text)
    {
        clock.advance(10);
        const auto all = store().items(ClipFilter::all, "", 200);
        const auto same = std::ranges::find(all, text, &ClipItem::text);
        if (same != all.end())
            store().touch(same->id, std::nullopt, std::nullopt, HistoryFixture::clock += 1);
        else
            add(ClipKind::text, text);
        service->historyChanged();
        settle();
    }
    int pastesReceived()
    {
        sim().deliverPostedEvents();
        SimApplication* front = sim().application(sim().frontPid());
        return front ? int(std::ranges::count_if(front->received, [](const KeyEvent& event) {
            return event.isDown() && event.keyCode == keycode::v && (event.modifiers & modifier::command);
        }))
                     : 0;
    }

    ManualMenuBarClock clock;
    std::unique_ptr<ShelfController> controller;
};

TEST_F(ShelfControllerTest, OpensClosesAndHandsOver)
{
    ShelfController& shelf = *controller;
    shelf.toggle();
    EXPECT_TRUE(shelf.panel().isVisible());
    EXPECT_TRUE(shelfState().expanded());
    EXPECT_FALSE(shelfState().contentVisible());
    EXPECT_TRUE(shelf.hasKeyMonitor());
    clock.advance(120);
    EXPECT_TRUE(shelfState().contentVisible());
    EXPECT_EQ(shelfState().focusSearch(), 1);
    EXPECT_EQ(shelfState().geometry.screenWidth, screen().frame.size.width);
    EXPECT_EQ(shelfState().geometry.notch.width(), 190);
    EXPECT_GE(shelfState().geometry.menuBar, 24);
    EXPECT_EQ(shelf.panel().frame().maxY(), screen().frame.maxY());

    // The hot key again: a two-step close, then the panel goes.
    shelf.toggle();
    EXPECT_TRUE(shelf.isClosing());
    EXPECT_FALSE(shelfState().contentVisible());
    EXPECT_TRUE(shelfState().expanded());
    clock.advance(80);
    EXPECT_FALSE(shelfState().expanded());
    EXPECT_TRUE(shelf.panel().isVisible());
    clock.advance(300);
    EXPECT_FALSE(shelf.panel().isVisible());
    EXPECT_FALSE(shelf.isClosing());

    // An opening during a close keeps the panel and drops the continuation.
    int continued = 0;
    shelf.show(false);
    shelf.hide([&] { ++continued; });
    clock.advance(80);
    shelf.toggle();
    clock.advance(1000);
    EXPECT_TRUE(shelf.panel().isVisible());
    EXPECT_TRUE(shelfState().expanded());
    EXPECT_EQ(continued, 0);

    // A second hide while closing, and one on a hidden shelf, continue at once.
    shelf.hide([&] { ++continued; });
    shelf.hide([&] { ++continued; });
    EXPECT_EQ(continued, 1);
    clock.advance(380);
    EXPECT_EQ(continued, 2);
    shelf.hide([&] { ++continued; });
    EXPECT_EQ(continued, 3);
}

TEST_F(ShelfControllerTest, ReducedMotionShortensEveryStep)
{
    sim().statusBar().reducedMotion = true;
    controller->show(false);
    EXPECT_FALSE(shelfState().motion);
    clock.advance(0);
    EXPECT_TRUE(shelfState().contentVisible());
    controller->hide();
    clock.advance(0);
    EXPECT_FALSE(shelfState().expanded());
    clock.advance(119);
    EXPECT_TRUE(controller->panel().isVisible());
    clock.advance(1);
    EXPECT_FALSE(controller->panel().isVisible());
}

TEST_F(ShelfControllerTest, OpeningAndClosingCarryTheirCurvesToTheView)
{
    // What each phase change asks the view to move along, with and without motion.
    struct Case {
        bool reduced;
        ShelfAnimation grow, fade, fold;
    };
    const Case cases[] = {
        {false, ShelfAnimation::spring(0.46, 0.74), ShelfAnimation::easeIn(0.14), ShelfAnimation::spring(0.34, 0.9)},
        {true, ShelfAnimation::easeOut(0.15), ShelfAnimation::easeIn(0.1), ShelfAnimation::easeIn(0.12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
        sim().statusBar().reducedMotion = c.reduced;
        std::vector<std::pair<bool, ShelfAnimation>> expanded, content;
        const auto a = QObject::connect(&shelfState(), &ShelfState::expandedChanged, [&](bool on, const ShelfAnimation& by) {
            expanded.emplace_back(on, by);
        });
        const auto b = QObject::connect(&shelfState(), &ShelfState::contentVisibleChanged, [&](bool on, const ShelfAnimation& by) {
            content.emplace_back(on, by);
        });
        controller->show(false);
        clock.advance(200);
        controller->hide();
        clock.advance(1000);
        QObject::disconnect(a);
        QObject::disconnect(b);
        using Change = std::vector<std::pair<bool, ShelfAnimation>>;
        EXPECT_EQ(expanded, (Change{{true, c.grow}, {false, c.fold}}));
        // The column shows at once and fades out.
        EXPECT_EQ(content, (Change{{true, ShelfAnimation{}}, {false, c.fade}}));
    }
}

TEST_F(ShelfControllerTest, TheFormerApplicationKeepsItsPlace)
{
    const std::int64_t finder = sim().frontPid();
    controller->show(false);
    clock.advance(60);
    ASSERT_TRUE(controller->previousApp());
    EXPECT_EQ(controller->previousApp()->pid, finder);
    EXPECT_TRUE(controller->panel().isActiveWindow());
    controller->hide();
    clock.advance(1000);
    EXPECT_EQ(sim().frontPid(), finder);

    // Opened while this app is in front: the one remembered stays, and the
    // focus is left alone on closing.
    sim().makeFront(sim().selfPid());
    controller->show(false);
    clock.advance(60);
    EXPECT_EQ(controller->previousApp()->pid, finder);
    EXPECT_FALSE(controller->activatedSelf());
    controller->hide();
    clock.advance(1000);
    EXPECT_TRUE(sim().isSelfFront());
}

TEST_F(ShelfControllerTest, OpeningSelectsTheFirstUnpinnedClip)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string> selected;
    };
    const std::vector<Case> cases{
        {"some pinned", [&] { store().setPinned(store().items(ClipFilter::all, "", 9).back().id, true); }, "newest"},
        {"all pinned",
         [&] {
             for (const ClipItem& item : store().items(ClipFilter::all, "", 9))
                 store().setPinned(item.id, true);
         },
         "newest"},
        {"empty", [&] { store().clear(true); }, std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.arrange();
        controller->show(false);
        const auto selected = shelfModel().selectedID() ? store().item(*shelfModel().selectedID()) : std::nullopt;
        EXPECT_EQ(selected ? std::optional(selected->text) : std::nullopt, each.selected);
        controller->hide();
        clock.advance(1000);
    }
}

TEST_F(ShelfControllerTest, TheFirstOpeningShowsTheNewestCopiedWhileClosed)
{
    // Five texts and a picture copied while the shelf was never open: each
    // peeks, and the hidden row follows the history all along.
    for (const char* text : {"one", "two", "three", "four", "five"})
        copied(text);
    clock.advance(10);
    const ClipItem newest = picture(QSize(320, 200));
    service->historyChanged();
    settle();
    clock.advance(2500);
    ASSERT_FALSE(controller->panel().isVisible());

    controller->show(false);
    clock.advance(500);
    settle();
    controller->view().finishAnimations();
    ShelfCarousel& row = *controller->view().carousel();
    ASSERT_TRUE(row.isVisible());
    EXPECT_EQ(shelfModel().selectedID(), newest.id);
    EXPECT_DOUBLE_EQ(row.scroll(), 0) << "the row starts at its first card";
    const QRectF card = row.cardRect(newest.id);
    EXPECT_TRUE(QRectF(row.rect()).contains(card)) << "the newest card is in sight";
}

TEST_F(ShelfControllerTest, KeysOfTheOpenShelf)
{
    struct Case {
        const char* name;
        KeyEvent event;
        std::function<void()> arrange;
        bool handled;
        std::function<void()> check;
    };
    const auto none = [] {};
    const auto selectedText = [&] { return shelfModel().selected() ? shelfModel().selected()->text : std::string(); };
    int edited = 0;
    controller->onEditImage = [&](const QImage&) { ++edited; };
    const std::vector<Case> cases{
        {"letter goes to the search", key(keycode::a, 0, "a"), none, false, none},
        {"ctrl letter not ours", key(keycode::a, modifier::command, "a"), none, false, none},
        {"right", key(keycode::rightArrow), none, true, [&] { EXPECT_EQ(selectedText(), "https://example.com/shelf"); }},
        {"command right", key(keycode::rightArrow, modifier::command), none, true,
         [&] { EXPECT_EQ(selectedText(), "first"); }},
        {"end then home", key(keycode::home), [&] { controller->handle(key(keycode::end)); }, true,
         [&] { EXPECT_EQ(selectedText(), "newest"); }},
        {"down opens the quick look", key(keycode::downArrow), none, true, [&] { EXPECT_TRUE(shelfState().quickLook()); }},
        {"up closes it", key(keycode::upArrow), [&] { shelfState().setQuickLook(true); }, true,
         [&] { EXPECT_FALSE(shelfState().quickLook()); }},
        {"escape: quick look first", key(keycode::escape), [&] { shelfState().setQuickLook(true); shelfModel().setQuery("new"); },
         true, [&] {
             EXPECT_FALSE(shelfState().quickLook());
             EXPECT_EQ(shelfModel().query(), "new");
         }},
        {"escape: then the search", key(keycode::escape), [&] { shelfModel().setQuery("new"); }, true, [&] {
             EXPECT_EQ(shelfModel().query(), "");
             EXPECT_FALSE(controller->isClosing());
         }},
        {"escape: then closes", key(keycode::escape), none, true, [&] { EXPECT_TRUE(controller->isClosing()); }},
        {"tab cycles the filter", key(keycode::tab), none, true, [&] { EXPECT_NE(shelfModel().filter(), ClipFilter::all); }},
        {"ctrl p pins", key(keycode::p, modifier::command, "p"), none, true,
         [&] { EXPECT_TRUE(store().items(ClipFilter::pinned, "", 9).size() == 1); }},
        {"ctrl w closes", key(keycode::w, modifier::command, "w"), none, true, [&] { EXPECT_TRUE(controller->isClosing()); }},
        {"ctrl 9 beyond the clips beeps", key(keycode::digit9, modifier::command, "9"), none, true,
         [&] { EXPECT_EQ(sim().beeps(), 1); }},
        {"ctrl delete deletes", key(keycode::deleteKey, modifier::command), none, true, [&] {
             clock.advance(260);
             EXPECT_EQ(store().count(), 2);
             EXPECT_FALSE(shelfState().vanishing());
         }},
        {"shift return on a link does nothing", key(keycode::returnKey, modifier::shift),
         [&] { controller->handle(key(keycode::rightArrow)); }, true,
         [&] { EXPECT_FALSE(controller->isClosing()); }},
        {"shift return on a picture edits", key(keycode::returnKey, modifier::shift),
         [&] {
             const ClipItem made = picture(QSize(40, 30));
             shelfModel().prepareForShow();
             shelfModel().setSelectedID(made.id);
         },
         true, [&] {
             clock.advance(1000);
             EXPECT_EQ(edited, 1);
         }},
        {"return pastes", key(keycode::returnKey), none, true, [&] {
             EXPECT_EQ(shelfState().flying(), shelfModel().selectedID());
             EXPECT_FALSE(controller->hasKeyMonitor());
         }},
        {"ctrl y without a clip", key(keycode::y, modifier::command, "y"), [&] { store().clear(true); shelfModel().reload(false); },
         true, [&] { EXPECT_TRUE(shelfState().quickLook()); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        controller->show(true);
        clock.advance(120);
        each.arrange();
        EXPECT_EQ(controller->handle(each.event), each.handled);
        EXPECT_FALSE(controller->openedByHover());
        each.check();
        controller->hide();
        clock.advance(1000);
        sim().sounds.clear();
    }
}

TEST_F(ShelfControllerTest, PendingLoadCompletesBeforeAKeyButNotTab)
{
    controller->show(false);
    shelfModel().makeReader();
    shelfModel().setFilter(ClipFilter::link);
    ASSERT_TRUE(shelfModel().loading());
    controller->handle(key(keycode::tab));
    EXPECT_TRUE(shelfModel().loading());
    shelfModel().setFilter(ClipFilter::link);
    controller->handle(key(keycode::rightArrow));
    EXPECT_FALSE(shelfModel().loading());
    ASSERT_EQ(shelfModel().items().size(), 1u);
    EXPECT_EQ(shelfModel().selected()->kind, ClipKind::link);
    drain(shelfModel());
}

TEST_F(ShelfControllerTest, NewCopiesPeekWithoutTheKeyboard)
{
    // The clips there at the start never peek.
    service->historyChanged();
    settle();
    EXPECT_FALSE(controller->panel().isVisible());

    // The window that has the keyboard keeps it.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    copied("fresh copy");
    ASSERT_TRUE(shelfState().peek());
    EXPECT_EQ(shelfState().peek()->text, "fresh copy");
    EXPECT_TRUE(controller->panel().isVisible());
    EXPECT_TRUE(controller->panel().ignoresMouseEvents());
    EXPECT_FALSE(controller->panel().isActiveWindow());

    // Copying an older clip again moves it forward: a new peek.
    copied("first");
    EXPECT_EQ(shelfState().peek()->text, "first");
    clock.advance(1600);
    EXPECT_FALSE(shelfState().peek());
    EXPECT_TRUE(controller->panel().isVisible());
    clock.advance(350);
    EXPECT_FALSE(controller->panel().isVisible());

    // A nonsense duration peeks for the default time.
    preferences.setPeekSeconds(std::nan(""));
    copied("odd");
    clock.advance(1599);
    EXPECT_TRUE(shelfState().peek());
    clock.advance(1);
    EXPECT_FALSE(shelfState().peek());
    clock.advance(400);

    // Off: no peek, yet the newest is followed.
    preferences.setPeekOnCopy(false);
    copied("quiet");
    EXPECT_FALSE(shelfState().peek());
    preferences.setPeekOnCopy(true);
    service->historyChanged();
    settle();
    EXPECT_FALSE(shelfState().peek());

    // While open: none.
    controller->show(false);
    copied("while open");
    EXPECT_FALSE(shelfState().peek());
}

TEST_F(ShelfControllerTest, PressesLandOnlyWhereTheShelfCanBeHit)
{
    ShelfPanel& panel = controller->panel();
    const auto region = [&] { return inputRegion(&panel); };

    // A peek lets every press through, and setting that keeps it on screen.
    copied("peeked");
    ASSERT_TRUE(panel.isVisible());
    ASSERT_TRUE(region());
    EXPECT_TRUE(region()->isEmpty());
    controller->view().finishAnimations();
    panel.setIgnoresMouseEvents(true);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(region()->isEmpty());

    // Open: the click catcher beside the cards takes the whole panel.
    controller->show(false);
    clock.advance(120);
    ASSERT_TRUE(region());
    EXPECT_EQ(*region(), QRegion(panel.rect()));

    // Closing: only the shrinking ribbon, hanging from the top middle.
    controller->hide();
    clock.advance(80);
    controller->view().finishAnimations();
    ASSERT_TRUE(region());
    const QRect ribbon = region()->boundingRect();
    EXPECT_EQ(ribbon.top(), 0);
    EXPECT_EQ(ribbon.width(), 190);
    EXPECT_NEAR(ribbon.center().x(), panel.width() / 2.0, 1);
    EXPECT_TRUE(panel.mask().isEmpty()); // a compositing manager blends the clear pixels
    clock.advance(1000);
}

TEST_F(ShelfControllerTest, WithoutACompositorTheWindowIsClippedToTheRibbon)
{
    sim().compositing = false;
    ShelfPanel& panel = controller->panel();
    controller->show(false);
    clock.advance(120);
    controller->view().finishAnimations();
    const QRect open = panel.mask().boundingRect();
    EXPECT_FALSE(open.isEmpty());
    EXPECT_LT(open.width(), panel.width());
    EXPECT_LT(open.height(), panel.height());
    EXPECT_EQ(open.top(), 0);
    EXPECT_NEAR(open.center().x(), panel.width() / 2.0, 2);

    // The clip follows the ribbon as it shrinks back to the notch.
    controller->hide();
    clock.advance(80);
    controller->view().finishAnimations();
    EXPECT_LT(panel.mask().boundingRect().height(), open.height() / 4);
    clock.advance(1000);
}

TEST_F(ShelfControllerTest, ManyPinnedClipsStillLetACopyPeek)
{
    for (int i = 0; i < 61; ++i)
        store().setPinned(add(ClipKind::text, "pinned " + std::to_string(i)).id, true);
    controller = std::make_unique<ShelfController>(*service, &preferences);
    copied("after the pins");
    ASSERT_TRUE(shelfState().peek());
    EXPECT_EQ(shelfState().peek()->text, "after the pins");
}

TEST_F(ShelfControllerTest, PastingFliesTheCardAndPostsOnlyWhenAllowed)
{
    struct Case {
        const char* name;
        bool dryRun;
        bool direct;
        int pastes;
    };
    for (const Case& each : std::vector<Case>{{"direct", false, true, 1}, {"dry run", true, true, 0},
                                              {"direct off", false, false, 0}}) {
        SCOPED_TRACE(each.name);
        controller->dryRun = each.dryRun;
        preferences.setPasteDirectly(each.direct);
        sim().application(sim().frontPid())->received.clear();
        controller->show(false);
        clock.advance(120);
        ASSERT_TRUE(controller->handle(key(keycode::returnKey)));
        EXPECT_TRUE(shelfState().burst());
        const auto flying = shelfState().flying();
        EXPECT_TRUE(flying);
        // The paste's own change of the history shows no peek.
        settle();
        EXPECT_FALSE(shelfState().peek());
        clock.advance(200);
        EXPECT_TRUE(controller->isClosing());
        EXPECT_TRUE(controller->panel().ignoresMouseEvents());
        // A second paste while closing is dropped.
        shelfModel().onPaste(shelfModel().items().back(), false);
        EXPECT_EQ(shelfState().flying(), flying);
        clock.advance(1000);
        EXPECT_EQ(pastesReceived(), each.pastes);
        EXPECT_FALSE(controller->panel().isVisible());
        EXPECT_FALSE(shelfState().flying());
    }
    // A copy within 1.5 s of a paste does not peek.
    controller->show(false);
    controller->handle(key(keycode::returnKey));
    clock.advance(400);
    copied("right after");
    EXPECT_FALSE(shelfState().peek());
}

TEST_F(ShelfControllerTest, HotZones)
{
    const desktop::Rect f = screen().frame;
    struct Case {
        const char* name;
        double notch;
        desktop::Point point;
        bool inside;
    };
    const double top = f.maxY();
    const double mid = f.midX();
    const std::vector<Case> cases{
        {"middle of the top row", 0, {mid, top}, true},
        {"2 below the top, 120 aside", 0, {mid + 120, top - 2}, true},
        {"121 aside", 0, {mid - 121, top - 1}, false},
        {"3 below the top", 0, {mid, top - 3}, false},
        {"6 beside a notch", 200, {mid - 100 - 6, top - 10}, true},
        {"7 beside a notch", 200, {mid - 100 - 7, top - 10}, false},
        {"top row over the notch", 200, {mid + 100, top}, true},
        {"top row beside the notch", 200, {mid + 103, top}, false},
        {"below the menu bar", 200, {mid, top - 30}, false},
        {"off every screen", 0, {f.maxX() + 50, top}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        sim().statusBar().setNotchWidth(each.notch);
        EXPECT_EQ(ShelfController::inHotZone(each.point), each.inside);
    }
}

TEST_F(ShelfControllerTest, TheZoneTestIsCheapEnoughForEveryMove)
{
    sim().statusBar().setNotchWidth(200);
    const desktop::Rect f = screen().frame;
    QElapsedTimer timer;
    timer.start();
    constexpr int moves = 2000;
    int inside = 0;
    for (int i = 0; i < moves; ++i)
        inside += ShelfController::inHotZone({f.midX() - 150 + i % 300, f.maxY() - i % 40}) ? 1 : 0;
    const double perMove = double(timer.nsecsElapsed()) / 1e6 / moves;
    RecordProperty("zone_ms_per_move", std::to_string(perMove));
    EXPECT_GT(inside, 0);
    EXPECT_LT(perMove, 0.05);
}

TEST_F(ShelfControllerTest, RestingOpensAndLeavingCloses)
{
    const desktop::Rect f = screen().frame;
    controller->watchHover();
    const desktop::Point zone{f.midX(), f.maxY()};
    const desktop::Point away{f.minX() + 5, f.minY() + 5};

    // Leaving before the rest is over cancels it; so does a click.
    sim().movePointer(zone);
    clock.advance(200);
    sim().movePointer(away);
    clock.advance(200);
    EXPECT_FALSE(controller->panel().isVisible());
    sim().movePointer(zone);
    sim().clickPointer();
    clock.advance(300);
    EXPECT_FALSE(controller->panel().isVisible());

    // A button held in any window, such as a drag, keeps it shut.
    sim().holdButton(PointerButton::right, true);
    sim().movePointer(away);
    sim().movePointer(zone);
    clock.advance(400);
    EXPECT_FALSE(controller->panel().isVisible());
    sim().movePointer(zone);
    EXPECT_FALSE(controller->isHoverWaiting());
    sim().holdButton(PointerButton::right, false);
    // Pressed while waiting: the rest ends without opening.
    sim().movePointer(away);
    sim().movePointer(zone);
    clock.advance(200);
    sim().holdButton(PointerButton::left, true);
    clock.advance(100);
    EXPECT_FALSE(controller->panel().isVisible());
    sim().holdButton(PointerButton::left, false);
    sim().movePointer(away);

    // Moves within the zone do not restart the wait.
    sim().movePointer(zone);
    clock.advance(200);
    sim().movePointer({zone.x + 10, zone.y});
    clock.advance(80);
    ASSERT_TRUE(controller->isOpen());
    EXPECT_TRUE(controller->openedByHover());

    // Beside and below the cards the shelf stays; away, it goes 0.45 s later.
    const desktop::Rect keep = controller->keepRect();
    sim().movePointer({keep.minX() + 1, keep.minY() + 1});
    clock.advance(500);
    EXPECT_TRUE(controller->isOpen());
    sim().movePointer(away);
    clock.advance(300);
    sim().movePointer({f.midX(), f.maxY() - 100});
    clock.advance(300);
    EXPECT_TRUE(controller->isOpen());
    sim().movePointer(away);
    clock.advance(450);
    EXPECT_TRUE(controller->isClosing());
    clock.advance(1000);

    // A click on a rested-open shelf makes it stay.
    controller->show(true);
    sim().movePointer({f.midX(), f.maxY() - 100});
    sim().clickPointer();
    EXPECT_FALSE(controller->openedByHover());
    sim().movePointer(away);
    clock.advance(1000);
    EXPECT_TRUE(controller->isOpen());
    controller->hide();
    clock.advance(1000);

    // The quick look deepens the kept area.
    controller->show(true);
    const double shallow = controller->keepRect().minY();
    shelfState().setQuickLook(true);
    EXPECT_LT(controller->keepRect().minY(), shallow);
    controller->hide();
    clock.advance(1000);

    // Off: resting does nothing; a shelf from the hot key never leaves.
    preferences.setOpenShelfOnHover(false);
    sim().movePointer(zone);
    clock.advance(500);
    EXPECT_FALSE(controller->panel().isVisible());
    controller->toggle();
    sim().movePointer(away);
    clock.advance(1000);
    EXPECT_TRUE(controller->isOpen());
}

TEST_F(ShelfControllerTest, OpenShelfPicture)
{
    picture(QSize(640, 400), QColor(40, 120, 220));
    controller->show(false);
    clock.advance(500);
    ShelfImages::shared().waitForDecodes();
    settle();
    controller->view().finishAnimations();
    QImage image(controller->panel().size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    controller->panel().render(&image);
    if (const char* folder = std::getenv("QUILLMERE_SHELF_PICTURES"))
        image.save(QString("%1/OpenShelf.png").arg(folder));
    // The ribbon hangs dark from the top middle. Its colour blobs drift with
    // the clock, so a single pixel can catch one: judge a strip above the
    // search row on average.
    const QRect strip(image.width() / 2 - 200, 4, 400, 20);
    int lightness = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            lightness += image.pixelColor(x, y).lightness();
    EXPECT_LT(lightness / (strip.width() * strip.height()), 80);
}

} // namespace
} // namespace quillmere
