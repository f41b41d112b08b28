#include "app/base/L.h"
#include "app/clipboard/ClipListModel.h"
#include "app/clipboard/ClipListView.h"
#include "app/clipboard/ClipPreview.h"
#include "app/clipboard/ClipboardPanelController.h"
#include "app/clipboard/ClipboardView.h"
#include "app/clipboard/HistoryViews.h"
#include "core/history/ClipLook.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/Screens.h"
#include "tests/app/clipboard/HistoryFixture.h"
#include "tests/support/KeyEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

namespace quillmere {
namespace {

using testing::HistoryFixture;
using namespace desktop;

KeyEvent key(int keyCode, ModifierFlags modifiers = 0, std::string characters = "")
{
    return testing::keyDown(keyCode, modifiers, std::move(characters));
}

class ClipboardPanelTest : public ::testing::Test, protected HistoryFixture {
protected:
    ClipboardPanelTest()
    {
        shell.localization->setCurrentLanguage("en");
        // Newest first: "clip 9" on top.
        for (int number = 0; number < 10; ++number)
            add(number % 2 ? ClipKind::link : ClipKind::text,
                number % 2 ? "https://example.com/" + std::to_string(number) : "clip " + std::to_string(number));
    }
    ~ClipboardPanelTest() override { controller.hide(); }

    ClipboardViewModel& model() { return controller.model(); }
    int selectedRow()
    {
        for (std::size_t row = 0; row < model().items().size(); ++row)
            if (model().items()[row].id == model().selectedID())
                return int(row);
        return -1;
    }

    ClipboardPanelController controller{*service, &preferences, shell.localization.get()};
};

TEST_F(ClipboardPanelTest, KeysActOnTheListAndTheRestReachTheSearchField)
{
    constexpr ModifierFlags command = modifier::command;
    constexpr ModifierFlags shift = modifier::shift;
    struct Pasted {
        int row;
        bool plain;
        bool operator==(const Pasted&) const = default;
    };
    struct Case {
        const char* name;
        KeyEvent event;
        bool consumed;
        std::string queryBefore = "";
        int selectedAfter = 0;
        std::optional<Pasted> pasted = std::nullopt;
        bool visibleAfter = true;
        std::string queryAfter = "";
        ClipFilter filterAfter = ClipFilter::all;
        int beeps = 0;
    };
    const std::vector<Case> cases = {
        {"down", key(keycode::downArrow), true, "", 1},
        {"up at the top", key(keycode::upArrow), true, "", 0},
        {"page down", key(keycode::pageDown), true, "", 8},
        {"return", key(keycode::returnKey), true, "", 0, Pasted{0, false}},
        {"shift return", key(keycode::returnKey, shift), true, "", 0, Pasted{0, true}},
        {"keypad enter", key(keycode::keypadEnter), true, "", 0, Pasted{0, false}},
        {"return, nothing listed", key(keycode::returnKey), true, "no such clip", -1, std::nullopt, true,
         "no such clip"},
        {"tab", key(keycode::tab), true, "", 0, std::nullopt, true, "", ClipFilter::text},
        {"shift tab wraps to nothing pinned", key(keycode::tab, shift), true, "", -1, std::nullopt, true, "",
         ClipFilter::pinned},
        {"escape clears the search", key(keycode::escape), true, "clip", 0, std::nullopt, true, ""},
        {"escape hides", key(keycode::escape), true, "", 0, std::nullopt, false},
        {"command 3", key(keycode::digit3, command, "3"), true, "", 0, Pasted{2, false}},
        {"shift command 3", key(keycode::digit3, command | shift, "#"), true, "", 0, Pasted{2, true}},
        {"command 9 past the list", key(keycode::digit9, command, "9"), true, "clip", 0, std::nullopt, true, "clip",
         ClipFilter::all, 1},
        {"command w", key(keycode::w, command, "w"), true, "", 0, std::nullopt, false},
        {"letter", key(keycode::a, 0, "a"), false},
        {"3 without command", key(keycode::digit3, 0, "3"), false},
        {"left arrow", key(keycode::leftArrow), false},
        {"forward delete without command", key(keycode::forwardDelete), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        controller.show();
        model().setQuery(each.queryBefore);
        std::optional<Pasted> pasted;
        model().onPaste = [&](const ClipItem& item, bool plain) {
            for (std::size_t row = 0; row < model().items().size(); ++row)
                if (model().items()[row].id == item.id)
                    pasted = Pasted{int(row), plain};
        };
        const int beepsBefore = SimDesktop::shared().beeps();
        EXPECT_EQ(controller.handle(each.event), each.consumed);
        drain(model());
        EXPECT_EQ(pasted, each.pasted);
        EXPECT_EQ(selectedRow(), each.selectedAfter);
        EXPECT_EQ(controller.isVisible(), each.visibleAfter);
        EXPECT_EQ(controller.hasKeyMonitor(), each.visibleAfter);
        EXPECT_EQ(model().query(), each.queryAfter);
        EXPECT_EQ(model().filter(), each.filterAfter);
        EXPECT_EQ(SimDesktop::shared().beeps() - beepsBefore, each.beeps);
        controller.hide();
    }
}

TEST_F(ClipboardPanelTest, PinAndDeleteKeepThePanelOpen)
{
    controller.show();
    const ClipItem top = model().items().front();
    EXPECT_TRUE(controller.handle(key(keycode::p, modifier::command, "p")));
    drain(model());
    EXPECT_TRUE(store().find(ClipStore::hash(top.kind, top.text))->pinned);
    EXPECT_TRUE(controller.handle(key(keycode::deleteKey, modifier::command)));
    EXPECT_FALSE(store().find(ClipStore::hash(top.kind, top.text)));
    EXPECT_TRUE(controller.handle(key(keycode::forwardDelete, modifier::command)));
    drain(model());
    EXPECT_EQ(model().items().size(), 8u);
    EXPECT_TRUE(controller.isVisible());
}

TEST_F(ClipboardPanelTest, APendingReadIsReplacedByTheListTheUserSeesButNotForTab)
{
    controller.show();
    HistoryReader& reader = model().makeReader();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    reader.perform([released] { released.wait(); });

    model().setFilter(ClipFilter::link);
    ASSERT_TRUE(model().loading());
    // Tab cycles from the pending filter without reading first.
    EXPECT_TRUE(controller.handle(key(keycode::tab)));
    EXPECT_EQ(model().filter(), ClipFilter::image);
    EXPECT_TRUE(model().loading());
    model().setFilter(ClipFilter::link);
    EXPECT_TRUE(controller.handle(key(keycode::downArrow)));
    EXPECT_FALSE(model().loading());
    ASSERT_EQ(model().items().size(), 5u);
    EXPECT_EQ(model().items().front().kind, ClipKind::link);
    EXPECT_EQ(selectedRow(), 1);
    release.set_value();
    drain(model());
    EXPECT_EQ(selectedRow(), 1);
}

TEST_F(ClipboardPanelTest, ThePanelOpensOnTheScreenUnderThePointerAboveItsMiddle)
{
    const std::vector<Screen> screens = screens::all();
    ASSERT_GE(screens.size(), 2u);
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        SimDesktop::shared().movePointer({screen.frame.midX() + 100, screen.frame.minY() + 50});
        controller.show();
        const desktop::Rect frame = controller.panel().frame();
        EXPECT_EQ(frame.size.width, ClipboardPanel::contentSize.width());
        EXPECT_EQ(frame.size.height, ClipboardPanel::contentSize.height());
        EXPECT_NEAR(frame.midX(), screen.visibleFrame.midX(), 1);
        EXPECT_NEAR(frame.midY(), screen.visibleFrame.minY() + screen.visibleFrame.size.height * 0.58, 1);
        EXPECT_EQ(controller.panel().level(), 8);
        controller.hide();
    }
}

TEST_F(ClipboardPanelTest, TheFrontApplicationStaysAndAnotherGoingFrontClosesThePanel)
{
    SimDesktop& desktop = SimDesktop::shared();
    const std::int64_t finder = desktop.frontPid();
    controller.show();
    EXPECT_EQ(desktop.frontPid(), finder);
    EXPECT_TRUE(controller.panel().isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), controller.view().searchField());

    // A context menu over the panel leaves it open.
    QMenu menu;
    menu.addAction("Paste");
    menu.popup(controller.panel().mapToGlobal(QPoint(40, 120)));
    QTest::qWait(20);
    EXPECT_TRUE(controller.isVisible());
    menu.close();
    QTest::qWait(20);
    EXPECT_TRUE(controller.isVisible());

    const std::int64_t other = desktop.addApplication("Notes", "com.example.notes");
    desktop.makeFront(other);
    QTest::qWait(20);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_FALSE(controller.hasKeyMonitor());
}

TEST_F(ClipboardPanelTest, ChoosingCopiesAndPastesOnlyWhenAllowed)
{
    struct Case {
        bool pasteDirectly;
        bool accessibility;
        bool eventTap;
        int pastes;
    };
    const std::vector<Case> cases = {
        {false, true, true, 0},
        {true, true, false, 1},
        {true, false, true, 1},
        {true, false, false, 0},
    };
    SimDesktop& desktop = SimDesktop::shared();
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.pasteDirectly << each.accessibility << each.eventTap);
        preferences.setPasteDirectly(each.pasteDirectly);
        desktop.permissions.accessibility = each.accessibility;
        desktop.permissions.eventTap = each.eventTap;
        SimApplication* front = desktop.application(desktop.frontPid());
        ASSERT_TRUE(front);
        front->received.clear();
        controller.show();
        controller.handle(key(keycode::downArrow));
        const std::string second = model().items()[1].text;
        EXPECT_TRUE(controller.handle(key(keycode::returnKey)));
        EXPECT_FALSE(controller.isVisible());
        EXPECT_EQ(board().string(pasteboardType::string), second);
        desktop.deliverPostedEvents();
        EXPECT_TRUE(front->received.empty()); // not before the previous app has the keyboard back
        QTest::qWait(ClipboardPanelController::directPasteDelayMs + 60);
        desktop.deliverPostedEvents();
        const auto pastes = std::ranges::count_if(front->received, [](const KeyEvent& event) {
            return event.isDown() && event.keyCode == keycode::v && (event.modifiers & modifier::command);
        });
        EXPECT_EQ(pastes, each.pastes);
    }
}

TEST_F(ClipboardPanelTest, PlainPastingLeavesTheStylesBehind)
{
    const std::string rtf = "{\\rtf1 {\\b bold} words}";
    const ClipItem styled = store().add(ClipKind::text, "bold words", ClipStore::Bytes(rtf.begin(), rtf.end()),
                                        std::nullopt, ClipStore::hash(ClipKind::text, "bold words"), std::nullopt,
                                        std::nullopt, clock + 10);
    controller.show();
    ASSERT_EQ(model().items().front().id, styled.id);
    controller.handle(key(keycode::returnKey, modifier::shift));
    EXPECT_EQ(board().string(pasteboardType::string), "bold words");
    EXPECT_FALSE(board().data(pasteboardType::rtf));
}

TEST_F(ClipboardPanelTest, TheViewFollowsTheModel)
{
    ClipboardView& view = controller.view();
    controller.show();
    EXPECT_EQ(view.searchField()->placeholderText(), "Search clipboard history");
    EXPECT_EQ(view.resumeButton()->text(), "Resume Recording");
    ASSERT_EQ(view.filterChips().size(), 6u);
    EXPECT_TRUE(view.collectionChips().empty());
    EXPECT_FALSE(view.collectionDivider());
    EXPECT_EQ(view.filterChips()[2]->text(), "Links");
    EXPECT_TRUE(view.filterChips()[0]->selected());

    service->createCollection("Replies", std::nullopt);
    drain(model());
    ASSERT_EQ(view.collectionChips().size(), 1u);
    EXPECT_TRUE(view.collectionDivider());
    view.collectionChips()[0]->click();
    drain(model());
    EXPECT_TRUE(model().collection());
    EXPECT_TRUE(view.collectionChips()[0]->selected());
    EXPECT_TRUE(std::ranges::none_of(view.filterChips(), [](FilterChip* chip) { return chip->selected(); }));
    EXPECT_TRUE(view.emptyHistory()->isVisible());
    EXPECT_TRUE(view.emptyHistory()->searching() == false);
    view.filterChips()[1]->click();
    drain(model());
    EXPECT_FALSE(model().collection());
    EXPECT_TRUE(view.filterChips()[1]->selected());

    // Typing filters; an empty result says it searched.
    QTest::keyClicks(view.searchField(), "zzz");
    drain(model());
    EXPECT_EQ(model().query(), "zzz");
    EXPECT_TRUE(view.emptyHistory()->isVisible());
    EXPECT_TRUE(view.emptyHistory()->searching());
    controller.handle(key(keycode::escape));
    EXPECT_EQ(view.searchField()->text(), "");

    // The paused notice and its button.
    EXPECT_FALSE(view.pausedBar()->isVisible());
    preferences.setPaused(true);
    EXPECT_TRUE(view.pausedBar()->isVisible());
    view.resumeButton()->click();
    EXPECT_FALSE(preferences.paused());
    EXPECT_FALSE(view.pausedBar()->isVisible());
}

TEST_F(ClipboardPanelTest, TheFooterSaysWhatReturnDoesAndOffersThePermission)
{
    struct Case {
        bool pasteDirectly;
        bool permitted;
        const char* firstHint;
        bool offersPermission;
    };
    for (const Case& each : std::vector<Case>{{true, true, "Paste", false},
                                              {true, false, "Paste", true},
                                              {false, false, "Copy", false}}) {
        SCOPED_TRACE(each.firstHint);
        preferences.setPasteDirectly(each.pasteDirectly);
        SimDesktop::shared().permissions.accessibility = each.permitted;
        SimDesktop::shared().permissions.eventTap = each.permitted;
        controller.show();
        const ClipboardView& view = controller.view();
        ASSERT_EQ(view.keyHints().size(), 6u);
        EXPECT_EQ(view.keyHints().front()->label()->text(), each.firstHint);
        EXPECT_EQ(view.allowDirectPaste()->isVisible(), each.offersPermission);
        controller.hide();
    }
    const int prompts = SimDesktop::shared().accessibilityPrompts;
    controller.view().allowDirectPaste()->click();
    EXPECT_EQ(SimDesktop::shared().accessibilityPrompts, prompts + 1);
}

TEST_F(ClipboardPanelTest, ClicksSelectAndDoubleClicksPasteWithoutTakingTheKeyboard)
{
    controller.show();
    ClipListView& list = *controller.view().list();
    list.doItemsLayout();
    const QRect third = list.visualRect(list.rows().index(2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), controller.view().searchField());
    controller.view().settlePreview();
    EXPECT_EQ(controller.view().preview()->item()->id, model().items()[2].id);

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(board().string(pasteboardType::string), model().items()[2].text);
}

TEST_F(ClipboardPanelTest, EachRowIsAnAccessibleButtonWhosePressPastesAsReturnDoes)
{
    const std::string rtf = "{\\rtf1 {\\b bold} words}";
    // The styled copy second, under a newer one.
    store().add(ClipKind::text, "bold words", ClipStore::Bytes(rtf.begin(), rtf.end()), std::nullopt,
                ClipStore::hash(ClipKind::text, "bold words"), std::nullopt, std::nullopt, clock + 10);
    store().add(ClipKind::text, "newest", std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, "newest"),
                std::nullopt, std::nullopt, clock + 20);
    preferences.setPasteDirectly(true);
    SimDesktop& desktop = SimDesktop::shared();
    desktop.permissions.accessibility = true;
    SimApplication* front = desktop.application(desktop.frontPid());
    ASSERT_TRUE(front);

    // What one way of choosing the styled second row leaves: the pasteboard's
    // items and the pastes the front application received.
    struct Outcome {
        std::vector<PasteboardItem> pasteboard;
        long pastes = 0;
        bool panelOpen = true;
        bool operator==(const Outcome&) const = default;
    };
    const auto choose = [&](const std::function<void()>& how) {
        board().clearContents();
        // Pastes earlier tests left on their way are not this choice's.
        QTest::qWait(ClipboardPanelController::directPasteDelayMs + 60);
        desktop.deliverPostedEvents();
        front->received.clear();
        controller.show();
        how();
        Outcome outcome;
        outcome.panelOpen = controller.isVisible();
        outcome.pasteboard = board().items();
        QTest::qWait(ClipboardPanelController::directPasteDelayMs + 60);
        desktop.deliverPostedEvents();
        outcome.pastes = std::ranges::count_if(front->received, [](const KeyEvent& event) {
            return event.isDown() && event.keyCode == keycode::v && (event.modifiers & modifier::command);
        });
        return outcome;
    };

    const Outcome byPress = choose([&] {
        ClipListView& list = *controller.view().list();
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(&list);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->role(), QAccessible::List);
        ASSERT_EQ(rows->childCount(), int(model().items().size()));
        QAccessibleInterface* second = rows->child(1);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->role(), QAccessible::Button);
        EXPECT_EQ(second->childCount(), 0);
        const ClipItem& item = model().items()[1];
        EXPECT_EQ(item.text, "bold words");
        EXPECT_EQ(second->text(QAccessible::Name).toStdString(), ClipLook::spoken(item, [](std::string_view english) {
            return L(std::string(english)).toStdString();
        }));
        EXPECT_TRUE(rows->child(0)->state().selected);
        EXPECT_FALSE(second->state().selected) << "the press needs no selection first";
        EXPECT_EQ(rows->indexOfChild(second), 1);
        const QRect row = list.visualRect(list.rows().index(1));
        EXPECT_EQ(rows->childAt(list.viewport()->mapToGlobal(row.center()).x(), list.viewport()->mapToGlobal(row.center()).y()),
                  second);
        QAccessibleActionInterface* actions = second->actionInterface();
        ASSERT_TRUE(actions);
        EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
    });
    EXPECT_EQ(byPress.pastes, 1);
    EXPECT_FALSE(byPress.panelOpen);
    ASSERT_FALSE(byPress.pasteboard.empty());
    EXPECT_TRUE(byPress.pasteboard.front().data(pasteboardType::rtf)) << "not pasted as plain text";

    // A paste brings its clip to the top: Return finds it wherever it went.
    const Outcome byReturn = choose([&] {
        const auto& items = model().items();
        const auto at = std::ranges::find(items, std::string("bold words"), &ClipItem::text) - items.begin();
        ASSERT_LT(at, std::ssize(items));
        for (auto step = 0; step < at; ++step)
            controller.handle(key(keycode::downArrow));
        controller.handle(key(keycode::returnKey));
    });
    ASSERT_EQ(byReturn.pastes, 1);
    ASSERT_FALSE(byReturn.panelOpen);
    EXPECT_EQ(byPress, byReturn) << "the same copy, styles and all, and the same paste";
}

TEST_F(ClipboardPanelTest, KeyMovesKeepTheSelectionInView)
{
    for (int more = 0; more < 30; ++more)
        add(ClipKind::text, "more " + std::to_string(more));
    controller.show();
    ClipListView& list = *controller.view().list();
    for (int step = 0; step < 5; ++step)
        controller.handle(key(keycode::pageDown));
    EXPECT_EQ(selectedRow(), 39);
    const QRect row = list.visualRect(list.rows().index(39));
    EXPECT_TRUE(list.viewport()->rect().contains(row));
}

TEST_F(ClipboardPanelTest, AnnotatingHidesThePanelAndHandsThePictureOn)
{
    const ClipItem picture = add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(ClipboardFixture::picture(8, 6))));
    QImage handed;
    controller.onEditImage = [&](const QImage& image) { handed = image; };
    controller.show();
    model().editImage(picture);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(handed.size(), QSize(8, 6));
}

} // namespace
} // namespace quillmere
