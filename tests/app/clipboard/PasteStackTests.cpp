#include "app/base/L.h"
#include "app/clipboard/PasteStackHUD.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Screens.h"
#include "platform/foundation/Bundle.h"
#include "tests/app/clipboard/TypingFixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

// The paste stack through the app's wiring: copies the history records are
// queued, and each ⌘V typed in the editor pastes the next one.

namespace quillmere {
namespace {

using namespace desktop;
using testing::TypingFixture;

class PasteStackTest : public ::testing::Test, protected TypingFixture {
protected:
    PasteStackController& stack() { return typing->pasteStack(); }

    // Another application's copy, recorded as the watcher would record it.
    std::int64_t copied(const std::string& text)
    {
        copyText(text);
        service->watcher()->check();
        service->finishWrites();
        return history().front().id;
    }

    static void commandV(ModifierFlags others = 0) { press(keycode::v, modifier::command | others); }

    static QString toast()
    {
        FloatingPanel* panel = Toast::current();
        if (!panel || !panel->isVisible())
            return {};
        const auto* label = panel->findChild<QLabel*>("message");
        return label ? label->text() : QString();
    }

    PasteStackHUD* hud() { return stack().hud() ? qobject_cast<PasteStackHUD*>(stack().hud()->contentView()) : nullptr; }
};

TEST_F(PasteStackTest, PastesTheCopiesInOrderOrReversedThenEnds)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        preferences.setPasteStackReversed(reversed);
        field().text.clear();
        field().pastes.clear();
        typing->togglePasteStack();
        ASSERT_TRUE(stack().active());
        EXPECT_TRUE(typing->tap().isRunning()) << "the stack needs the tap even without snippets";
        copied("A");
        copied("B");
        copied("C");
        EXPECT_EQ(stack().stack().count(), 3);

        commandV();
        commandV();
        commandV();
        const std::vector<std::string> expected = reversed ? std::vector<std::string>{"C", "B", "A"}
                                                           : std::vector<std::string>{"A", "B", "C"};
        EXPECT_EQ(field().pastes, expected);
        // Written with the marker: the watcher passes them by, nothing queues again.
        service->watcher()->check();
        EXPECT_EQ(stack().stack().count(), 0);
        EXPECT_EQ(stack().pasted(), 3);
        EXPECT_TRUE(stack().active());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stack().active(); }, 2000));
        EXPECT_EQ(toast(), "Pasted all 3");
        EXPECT_EQ(stack().hud(), nullptr);
    }
}

TEST_F(PasteStackTest, OnlyAPlainUnmarkedCommandVTakesFromTheQueue)
{
    preferences.setSnippetsEnabled(false);
    stack().start(false);
    copied("A");
    copied("B");
    copied("B"); // the same copy again queues once
    EXPECT_EQ(stack().stack().items().size(), 2u);

    commandV(modifier::shift);
    commandV(modifier::option);
    commandV(modifier::control);
    KeyEvent marked = makeKeyEvent(keycode::v, modifier::command);
    marked.userData = ownEventMark;
    sim().post(marked);
    sim().deliverPostedEvents();
    EXPECT_EQ(stack().stack().count(), 2);
    // Each pasted what the pasteboard held, the last copy.
    EXPECT_EQ(field().pastes, std::vector<std::string>(4, "B"));

    // A deleted entry is skipped within the same ⌘V.
    service->store().deleteItem(stack().stack().items().front());
    commandV();
    EXPECT_EQ(field().pastes.back(), "B");
    EXPECT_EQ(stack().stack().count(), 0);
    EXPECT_EQ(stack().pasted(), 1);
}

TEST_F(PasteStackTest, ACommandVBeforeAnyCopyPastesThePasteboardAndKeepsTheMode)
{
    copyText("already there");
    stack().start(true);
    commandV();
    EXPECT_EQ(field().pastes, std::vector<std::string>{"already there"});
    EXPECT_TRUE(stack().active());
    EXPECT_EQ(stack().pasted(), 0);
    // Starting again keeps what is queued and counted.
    copied("A");
    stack().start(true);
    EXPECT_EQ(stack().stack().count(), 1);
}

TEST_F(PasteStackTest, ACopyRightAfterTheLastPasteKeepsTheModeOn)
{
    stack().start(false);
    copied("A");
    commandV();
    copied("B");
    QTest::qWait(int(PasteStackController::endDelay.count()) + 100);
    EXPECT_TRUE(stack().active());
    commandV();
    EXPECT_EQ(field().pastes, (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack().active(); }, 2000));
}

TEST_F(PasteStackTest, StoppingClearsTheQueueAndStartingAgainBeginsAfresh)
{
    stack().start(true);
    copied("A");
    copied("B");
    commandV();
    typing->togglePasteStack();
    EXPECT_FALSE(stack().active());
    EXPECT_TRUE(stack().stack().isEmpty());
    EXPECT_EQ(stack().pasted(), 1);
    EXPECT_EQ(stack().hud(), nullptr);
    copied("C");
    EXPECT_TRUE(stack().stack().isEmpty()) << "nothing queues while off";

    preferences.setPasteStackReversed(true);
    typing->togglePasteStack();
    EXPECT_EQ(stack().stack().order(), PasteStack::Order::reversed);
    EXPECT_EQ(stack().pasted(), 0);
}

TEST_F(PasteStackTest, TheDisplayFollowsTheQueueAndItsStopButtonStops)
{
    stack().start(true);
    ASSERT_TRUE(hud());
    FloatingPanel* panel = stack().hud();
    EXPECT_EQ(panel->level(), FloatingPanel::statusLevel);
    EXPECT_TRUE(panel->isVisible());
    const Screen screen = *screens::underPointer();
    EXPECT_EQ(panel->frame(), (desktop::Rect{{screen.visibleFrame.midX() - 150, screen.visibleFrame.maxY() - 64}, {300, 52}}));
    EXPECT_EQ(hud()->title(), "Paste stack: copy things");
    EXPECT_EQ(hud()->subtitle(), L("then ⌘V pastes them one by one"));

    copied("A");
    copied("B");
    EXPECT_EQ(hud()->findChild<QLabel*>("title")->text(), "Paste stack · 2 to paste");
    EXPECT_EQ(hud()->findChild<QLabel*>("subtitle")->text(), L("⌘V pastes the next"));
    commandV();
    EXPECT_EQ(hud()->findChild<QLabel*>("title")->text(), "Paste stack · 1 to paste");

    QTest::mouseClick(hud()->stopButton(), Qt::LeftButton);
    EXPECT_FALSE(stack().active());
    EXPECT_EQ(stack().hud(), nullptr);
}

TEST_F(PasteStackTest, TheDisplayIsACapsuleWhoseTextsFit)
{
    stack().start(true);
    copied("A");
    ASSERT_TRUE(hud());
    const QImage shot = hud()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](double x, double y) { return shot.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };
    EXPECT_EQ(at(1, 1).alpha(), 0) << "the corners lie outside the capsule";
    EXPECT_EQ(at(298, 50).alpha(), 0);
    EXPECT_GT(at(150, 26).alpha(), 200);
    // The symbol is drawn in the accent colour.
    const QColor accent = hud()->palette().color(QPalette::Highlight);
    bool tinted = false;
    for (int x = 14; x < 34 && !tinted; ++x)
        for (int y = 17; y < 35 && !tinted; ++y)
            tinted = at(x, y) == accent;
    EXPECT_TRUE(tinted);
    for (const char* name : {"title", "subtitle"}) {
        const auto* label = hud()->findChild<QLabel*>(name);
        EXPECT_LE(label->sizeHint().width(), label->width()) << name;
    }
    EXPECT_LE(hud()->stopButton()->geometry().right(), 300 - 14 + 1);

    if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty())
        shot.save(QDir(QString::fromUtf8(folder)).filePath("paste-stack-hud.png"));
}

TEST_F(PasteStackTest, WithoutThePermissionItSaysSoAsksAndStaysOn)
{
    preferences.setSnippetsEnabled(false);
    sim().permissions.accessibility = false;
    sim().permissions.eventTap = false;
    stack().start(false);
    EXPECT_TRUE(stack().active());
    EXPECT_EQ(toast(), L("Allow Accessibility so ⌘V can paste the stack"));
    EXPECT_GE(sim().accessibilityPrompts, 1);
    EXPECT_TRUE(sim().openedURLs.empty()) << "no settings page to open";
    EXPECT_FALSE(typing->tap().isRunning());
}

TEST_F(PasteStackTest, ASnippetWhileStackingQueuesNothing)
{
    stack().start(false);
    copied("A");
    type("addr");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        service->watcher()->check();
        return typing->expander().expansions() == 1 && !typing->expander().isBusy() && sim().pendingEvents() == 0;
    }, 3000));
    service->watcher()->check();
    EXPECT_EQ(field().text, "12 Main St");
    EXPECT_EQ(stack().stack().count(), 1) << "the snippet's marked ⌘V took nothing, its writes queued nothing";
    EXPECT_EQ(history().size(), 1u);
}

TEST_F(PasteStackTest, TheTapRunsWhileSnippetsAreOnOrTheStackIsActive)
{
    EXPECT_TRUE(typing->tap().isRunning());
    preferences.setSnippetsEnabled(false);
    EXPECT_FALSE(typing->tap().isRunning());
    stack().start(false);
    EXPECT_TRUE(typing->tap().isRunning());
    stack().stop();
    EXPECT_FALSE(typing->tap().isRunning());

    // Snippets that cannot get a tap ask for the permission.
    sim().permissions.accessibility = false;
    sim().permissions.eventTap = false;
    const int prompts = sim().accessibilityPrompts;
    preferences.setSnippetsEnabled(true);
    EXPECT_FALSE(typing->tap().isRunning());
    EXPECT_EQ(sim().accessibilityPrompts, prompts + 1);
    sim().permissions.eventTap = true;
    typing->evaluate(); // as the app becoming active does
    EXPECT_TRUE(typing->tap().isRunning());
}

TEST(TypingTexts, EveryTextIsTranslatedWithItsPlaceholders)
{
    const auto bundle = Bundle::open(QUILLMERE_BUNDLE_DIR);
    ASSERT_TRUE(bundle);
    for (const std::string key : {"Paste stack: copy things", "then ⌘V pastes them one by one",
                                  "Paste stack · %d to paste", "⌘V pastes the next", "Stop",
                                  "Allow Accessibility so ⌘V can paste the stack", "Pasted all %d"}) {
        SCOPED_TRACE(key);
        // The paste chord reads as this desktop writes it, in each language.
        const bool namesPaste = key.find("⌘V") != std::string::npos;
        const std::pair<const char*, const char*> pastes[] = {
            {"en", "Ctrl+V"}, {"de", "Strg+V"}, {"ja", "Ctrl+V"}, {"zh-Hans", "Ctrl+V"}};
        for (const auto& [language, paste] : pastes) {
            const StringTable table = bundle->strings(language);
            const std::string* text = table.find(key);
            ASSERT_TRUE(text) << language;
            if (std::string_view(language) != "en" && !namesPaste)
                EXPECT_NE(*text, key) << language;
            EXPECT_EQ(text->find("%d") != std::string::npos, key.find("%d") != std::string::npos) << language;
            EXPECT_EQ(text->find(paste) != std::string::npos, namesPaste) << language << ": " << *text;
            EXPECT_EQ(text->find("⌘"), std::string::npos) << language << ": " << *text;
        }
    }
}

} // namespace
} // namespace quillmere
