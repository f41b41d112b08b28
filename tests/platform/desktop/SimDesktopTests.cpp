#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/Sound.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimPasteboard.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include <vector>

namespace quillmere::desktop {
namespace {

class SimDesktopTest : public ::testing::Test {
protected:
    void SetUp() override { sim().reset(); }
    static SimDesktop& sim() { return SimDesktop::shared(); }
};

TEST_F(SimDesktopTest, ScreensFollowTheShippedConfigInPointsWithYUp)
{
    const auto list = screens::all();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].frame, (Rect{{0, 0}, {1440, 900}}));
    EXPECT_EQ(list[0].visibleFrame, (Rect{{0, 0}, {1440, 876}}));
    EXPECT_EQ(list[0].backingScale, 2);
    // Top edges aligned: the taller second screen reaches below the first.
    EXPECT_EQ(list[1].frame, (Rect{{1440, -180}, {1920, 1080}}));
    EXPECT_EQ(list[1].backingScale, 1);

    sim().movePointer({2000, 500});
    EXPECT_EQ(screens::underPointer()->name, list[1].name);
    sim().movePointer({5000, 5000});
    EXPECT_EQ(screens::underPointer()->name, list[0].name);
}

TEST_F(SimDesktopTest, CoordinateConversionRoundTrips)
{
    const Rect rect{{100, 200}, {300, 50}};
    EXPECT_EQ(screens::toQt(rect), QRect(100, 650, 300, 50));
    EXPECT_EQ(screens::fromQt(QRectF(screens::toQt(rect))), rect);
    EXPECT_EQ(screens::fromQt(QPointF(10, 0)), (Point{10, 900}));
}

TEST_F(SimDesktopTest, PasteboardKeepsItemsTypesAndChangeCount)
{
    Pasteboard& board = Pasteboard::general();
    const long before = board.changeCount();
    EXPECT_EQ(board.clearContents(), before + 1);
    PasteboardItem first;
    first.setString(pasteboardType::string, "hello");
    first.setData("app.quillmere.self-copy", {});
    PasteboardItem second;
    second.setString(pasteboardType::fileURL, "file:///tmp/a.txt");
    ASSERT_TRUE(board.writeItems({first, second}));

    ASSERT_EQ(board.items().size(), 2u);
    EXPECT_EQ(board.string(pasteboardType::string), "hello");
    EXPECT_EQ(board.data("app.quillmere.self-copy"), QByteArray());
    EXPECT_EQ(board.types(),
        (std::vector<std::string>{pasteboardType::string, "app.quillmere.self-copy", pasteboardType::fileURL}));
    EXPECT_FALSE(board.data(pasteboardType::png));

    board.setString("next");
    EXPECT_EQ(board.changeCount(), before + 2);
    EXPECT_EQ(board.items().size(), 1u);
}

TEST(SimPasteboard, AMirrorFileCarriesTheContentsFromOneRunToTheNext)
{
    const testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "pasteboard.json";
    PasteboardItem styled;
    styled.setString(pasteboardType::string, "the user's own copy");
    styled.setData(pasteboardType::html, "<b>the user's own copy</b>");
    PasteboardItem second;
    second.setData(pasteboardType::png, QByteArray("\x89PNG\0binary", 12));
    {
        SimPasteboard first;
        first.mirror(file);
        EXPECT_TRUE(first.items().empty()) << "no file yet: nothing copied";
        first.clearContents();
        first.writeItems({styled, second});
    }
    SimPasteboard next;
    next.mirror(file);
    EXPECT_EQ(next.items(), (std::vector<PasteboardItem>{styled, second}));
    next.clearContents();
    SimPasteboard last;
    last.mirror(file);
    EXPECT_TRUE(last.items().empty()) << "a clearing is kept too";
}

TEST_F(SimDesktopTest, AProvidedTypeIsOfferedAtOnceAndMadeEachTimeItIsRead)
{
    Pasteboard& board = Pasteboard::general();
    auto made = std::make_shared<int>(0);
    PasteboardItem item;
    item.setString(pasteboardType::png, "picture");
    item.setDataProvider(pasteboardType::tiff, [made] {
        ++*made;
        return std::optional<QByteArray>("tiff form");
    });
    item.setDataProvider("public.jpeg", [] { return std::optional<QByteArray>(); });
    board.clearContents();
    ASSERT_TRUE(board.writeItems({item}));

    EXPECT_EQ(board.types(), (std::vector<std::string>{pasteboardType::png, pasteboardType::tiff, "public.jpeg"}));
    EXPECT_TRUE(board.items().front().hasType(pasteboardType::tiff));
    EXPECT_EQ(*made, 0) << "listing the types makes nothing";
    EXPECT_EQ(board.data(pasteboardType::tiff), QByteArray("tiff form"));
    EXPECT_EQ(*made, 1);
    EXPECT_FALSE(board.data("public.jpeg")) << "a provider that cannot make its data gives none";

    // Items compare by what they hold, provided or not.
    PasteboardItem held;
    held.setString(pasteboardType::png, "picture");
    held.setString(pasteboardType::tiff, "tiff form");
    held.setData("public.jpeg", {});
    PasteboardItem same;
    same.setString(pasteboardType::png, "picture");
    same.setDataProvider(pasteboardType::tiff, [] { return std::optional<QByteArray>("tiff form"); });
    same.setData("public.jpeg", {});
    EXPECT_EQ(held, same);
    same.setDataProvider(pasteboardType::tiff, [] { return std::optional<QByteArray>("another"); });
    EXPECT_NE(held, same);
    // Held data replaces a provider of the same type.
    same.setString(pasteboardType::tiff, "tiff form");
    EXPECT_FALSE(same.provider(pasteboardType::tiff));
    EXPECT_EQ(held, same);
}

TEST_F(SimDesktopTest, WorkspaceReportsFrontApplicationChanges)
{
    Workspace& workspace = Workspace::shared();
    const auto editor = sim().addApplication("Editor", "com.example.editor");
    QSignalSpy changes(&workspace, &Workspace::frontApplicationChanged);

    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "com.apple.finder");
    EXPECT_TRUE(workspace.activate(editor));
    EXPECT_EQ(workspace.frontmostApplication()->name, "Editor");
    EXPECT_FALSE(workspace.activate(424242));
    workspace.activateSelf();
    EXPECT_TRUE(workspace.isSelfFront());
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(workspace.runningApplications().size(), 3u);

    EXPECT_TRUE(workspace.open(QUrl("https://example.com/")));
    EXPECT_EQ(sim().openedURLs.size(), 1u);
}

TEST_F(SimDesktopTest, TypingAndPastingReachTheFrontApplicationInOrder)
{
    const auto editor = sim().addApplication("Editor", "com.example.editor");
    sim().makeFront(editor);
    Pasteboard::general().setString(" world");

    sim().pressKey(keycode::h);
    sim().pressKey(keycode::i);
    sim().pressKey(keycode::x);
    sim().pressKey(keycode::deleteKey);
    sim().pressKey(keycode::v, modifier::command);
    EXPECT_EQ(sim().pendingEvents(), 10u);
    sim().deliverPostedEvents();

    const SimApplication* app = sim().application(editor);
    EXPECT_EQ(app->text, "hi world");
    EXPECT_EQ(app->pastes, std::vector<std::string>{" world"});
    EXPECT_EQ(app->received.size(), 10u);
}

TEST_F(SimDesktopTest, TheFieldsCaretMovesLeftAndTakesTypingPastesAndDeletes)
{
    const auto editor = sim().addApplication("Editor", "com.example.editor");
    sim().makeFront(editor);
    SimApplication& app = *sim().application(editor);
    app.text = "ab\u00e9c";
    Pasteboard::general().setString("XY");

    sim().pressKey(keycode::leftArrow);
    sim().pressKey(keycode::leftArrow);
    sim().pressKey(keycode::deleteKey);
    sim().pressKey(keycode::v, modifier::command);
    sim().pressKey(keycode::z);
    sim().deliverPostedEvents();
    EXPECT_EQ(app.text, "aXYz\u00e9c");
    EXPECT_EQ(app.caretFromEnd, 3u);
    EXPECT_EQ(app.caret(), 4u);
}

TEST_F(SimDesktopTest, TheLayoutCanBeSwitchedAndComesBackWithAReset)
{
    const KeyboardLayout noV({{keycode::a, {"a", "A"}}});
    sim().setKeyboardLayout(noV);
    const KeyboardLayout* handedOut = KeyboardLayout::current();
    EXPECT_FALSE(handedOut->keyCodeTyping("v"));
    EXPECT_EQ(makeKeyEvent(keycode::v, 0).characters, "");
    sim().reset();
    EXPECT_EQ(KeyboardLayout::current()->keyCodeTyping("v"), keycode::v);
    EXPECT_EQ(handedOut->translate(keycode::a), "a") << "a layout handed out stays valid";
}

TEST_F(SimDesktopTest, TapSeesKeysFirstAndMayConsumeThem)
{
    const auto editor = sim().addApplication("Editor", "com.example.editor");
    sim().makeFront(editor);
    std::vector<int> seen;
    EventTap tap([&](const KeyEvent& event) {
        seen.push_back(event.keyCode);
        // Lets marked events through untouched, swallows "x".
        return event.carriesOwnMark() || event.keyCode != keycode::x;
    }, [] {});
    ASSERT_TRUE(tap.isActive());
    std::vector<int> observed;
    GlobalKeyMonitor monitor([&](const KeyEvent& event) { observed.push_back(event.keyCode); });

    KeyEvent marked = makeKeyEvent(keycode::x, 0);
    marked.userData = ownEventMark;
    sim().pressKey(keycode::x);
    events::postKey(marked);
    sim().pressKey(keycode::a);
    QTest::qWait(0);

    EXPECT_EQ(seen, (std::vector<int>{keycode::x, keycode::x, keycode::a}));
    EXPECT_EQ(observed, (std::vector<int>{keycode::x, keycode::a}));
    EXPECT_EQ(sim().application(editor)->text, "xa");
}

TEST_F(SimDesktopTest, NoTapWithoutThePermission)
{
    sim().permissions.eventTap = false;
    EventTap tap([](const KeyEvent&) { return true; }, [] {});
    EXPECT_FALSE(tap.isActive());
    EXPECT_FALSE(Permissions::shared().canMakeEventTap());
}

TEST_F(SimDesktopTest, PermissionsPromptsAndSoundsAreRecorded)
{
    sim().permissions.accessibility = false;
    EXPECT_FALSE(Permissions::shared().promptForAccessibility());
    EXPECT_EQ(sim().accessibilityPrompts, 1);
    sim().permissions.screenRecording = false;
    EXPECT_FALSE(Permissions::shared().screenRecordingPreflight());
    EXPECT_FALSE(Permissions::shared().requestScreenRecording());
    EXPECT_EQ(sim().screenRecordingRequests, 1);

    sound::beep();
    sound::play("Tink");
    EXPECT_EQ(sim().sounds, (std::vector<std::string>{"beep", "Tink"}));
    EXPECT_EQ(sim().beeps(), 1);
}

TEST_F(SimDesktopTest, HotKeysAreRefusedWhenTakenAndFireOtherwise)
{
    HotKeyCenter& center = HotKeyCenter::shared();
    const auto other = sim().addApplication("Grabber", "com.example.grabber");
    sim().takeChord(other, keycode::k, carbon::cmdKey);
    EXPECT_FALSE(center.registerHotKey(keycode::k, carbon::cmdKey, 1, 1));
    ASSERT_TRUE(center.registerHotKey(keycode::j, carbon::cmdKey, 1, 2));
    EXPECT_FALSE(center.registerHotKey(keycode::j, carbon::cmdKey, 1, 3));

    QSignalSpy pressed(&center, &HotKeyCenter::pressed);
    sim().pressKey(keycode::j, modifier::command);
    sim().pressKey(keycode::k, modifier::command);
    sim().deliverPostedEvents();
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(1).toUInt(), 2u);
    EXPECT_EQ(sim().application(other)->hotKeyPresses, 1);

    center.unregisterHotKey(1, 2);
    EXPECT_TRUE(center.registerHotKey(keycode::j, carbon::cmdKey, 1, 4));
    center.unregisterHotKey(1, 4);
}

TEST_F(SimDesktopTest, LocalMonitorSeesKeysOfOwnWindowsBeforeThem)
{
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));

    std::vector<KeyEvent> seen;
    {
        LocalKeyMonitor monitor([&](const KeyEvent& event, QWidget* window) {
            EXPECT_EQ(window, &field);
            seen.push_back(event);
            return event.keyCode == keycode::b; // swallow "b"
        });
        QTest::keyClicks(&field, "abc");
        QTest::keyClick(&field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QTest::keyClicks(&field, "d");

    EXPECT_EQ(field.text(), "acd");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].keyCode, keycode::a);
    EXPECT_EQ(seen[0].charactersIgnoringModifiers, "a");
    EXPECT_EQ(seen[3].keyCode, keycode::k);
    EXPECT_EQ(seen[3].modifiers & modifier::chordMask, modifier::command | modifier::shift);
}

TEST_F(SimDesktopTest, PostedKeysReachTheAppsFocusedFieldWhenItIsFront)
{
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    Workspace::shared().activateSelf();

    std::vector<KeyEvent> seen;
    LocalKeyMonitor monitor([&](const KeyEvent& event, QWidget*) {
        seen.push_back(event);
        return false;
    });
    sim().pressKey(keycode::q);
    sim().pressKey(keycode::w, modifier::shift | modifier::capsLock);
    sim().deliverPostedEvents();
    EXPECT_EQ(field.text(), "qW");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].keyCode, keycode::w);
}

TEST(SimPermissionList, NamesThePermissionsARunStartsWithout)
{
    using Flags = SimDesktop::PermissionFlags;
    struct Case {
        const char* list;
        bool screenRecording;
        bool accessibility;
        bool eventTap;
    };
    for (const Case& c : std::vector<Case>{
             {"", true, true, true},
             {"screen-recording=denied,accessibility=denied", false, false, true},
             {"event-tap=denied", true, true, false},
             {"screen-recording=denied,screen-recording=granted", true, true, true},
             {"screen-recording=no,,=denied,accessibility", true, true, true},
         }) {
        Flags flags;
        SimDesktop::applyPermissionList(flags, c.list);
        EXPECT_EQ(flags.screenRecording, c.screenRecording) << c.list;
        EXPECT_EQ(flags.accessibility, c.accessibility) << c.list;
        EXPECT_EQ(flags.eventTap, c.eventTap) << c.list;
    }
}

} // namespace
} // namespace quillmere::desktop
