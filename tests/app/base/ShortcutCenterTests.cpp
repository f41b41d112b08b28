#include "app/base/RecorderWindow.h"
#include "app/base/ShortcutCenter.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using namespace desktop;

class ShortcutCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim().reset();
        for (ShortcutAction action : shortcut_action::available())
            center.handlers[action] = [this, action] { ++runs[action]; };
    }

    static SimDesktop& sim() { return SimDesktop::shared(); }

    Shortcut::Stored stored(ShortcutAction action) const
    {
        return Shortcut::saved(defaults, shortcut_action::defaultsKey(action));
    }

    // Presses a key in the recorder window, as the user does.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_TRUE(center.window());
        QTest::keyClick(center.window(), key, modifiers);
    }

    std::pair<int, std::uint32_t> chordOf(ShortcutAction action)
    {
        const Shortcut chord = *center.chord(action);
        return {chord.keyCode, chord.carbonModifiers()};
    }

    testing::TempDir folder;
    UserDefaults defaults{"app.quillmere.Quillmere", folder.path()};
    ShortcutCenter center{defaults};
    std::map<ShortcutAction, int> runs;
    int doneCalls = 0;
    std::function<void()> done = [this] { ++doneCalls; };
};

TEST_F(ShortcutCenterTest, RegisterAllReportsExactlyTheTakenChord)
{
    const auto grabber = sim().addApplication("Grabber", "com.example.grabber");
    sim().takeChord(grabber, keycode::digit4, carbon::optionKey | carbon::shiftKey | carbon::cmdKey);
    Shortcut::save(defaults, std::nullopt, "shortcut.pasteStack");
    center.handlers.erase(ShortcutAction::recordGIF);

    EXPECT_EQ(center.registerAll(), std::vector<ShortcutAction>{ShortcutAction::captureArea});
    EXPECT_EQ(center.registered.size(), 10u);
    EXPECT_FALSE(center.registered.contains(ShortcutAction::captureArea));
    EXPECT_FALSE(center.registered.contains(ShortcutAction::pasteStack));
    EXPECT_FALSE(center.registered.contains(ShortcutAction::recordGIF));

    sim().pressKey(keycode::c, modifier::option);
    sim().deliverPostedEvents();
    QTest::qWait(0);
    EXPECT_EQ(runs[ShortcutAction::clipboardHistory], 1);

    // Once the other app lets go, the gap is filled quietly.
    sim().releaseChord(keycode::digit4, carbon::optionKey | carbon::shiftKey | carbon::cmdKey);
    center.registerMissing();
    EXPECT_TRUE(center.registered.contains(ShortcutAction::captureArea));
    EXPECT_EQ(center.registered.size(), 11u);

    // A chord moved to another action registers in one pass.
    Shortcut::save(defaults, Shortcut{keycode::c, modifier::option, "c"}, "shortcut.captureText");
    Shortcut::save(defaults, Shortcut{keycode::t, modifier::option, "t"}, "shortcut.clipboardHistory");
    EXPECT_TRUE(center.registerAll().empty());
}

TEST_F(ShortcutCenterTest, RecordingAcceptsAChordWithControlOptionOrCommand)
{
    center.registerAll();
    center.record(ShortcutAction::captureText, done);
    ASSERT_TRUE(center.window());
    EXPECT_EQ(center.window()->windowTitle(), "Capture Text");
    EXPECT_TRUE(Workspace::shared().isSelfFront());
    EXPECT_FALSE(center.registered.contains(ShortcutAction::captureText));

    // Shift alone is not enough: a beep, and the recorder stays.
    press(Qt::Key_A, Qt::ShiftModifier);
    press(Qt::Key_A);
    EXPECT_EQ(sim().beeps(), 2);
    EXPECT_TRUE(center.window());
    EXPECT_EQ(doneCalls, 0);

    press(Qt::Key_A, Qt::MetaModifier); // Super+A, stored as Control
    EXPECT_EQ(stored(ShortcutAction::captureText), Shortcut::Stored(Shortcut{keycode::a, modifier::control, "a"}));
    EXPECT_TRUE(center.registered.contains(ShortcutAction::captureText));
    EXPECT_FALSE(center.window());
    EXPECT_EQ(doneCalls, 1);

    // A key of another layout is stored lower-cased as well.
    center.record(ShortcutAction::captureText, done);
    QTest::sendKeyEvent(QTest::Click, center.window(), Qt::Key_Odiaeresis, QString("Ö"),
        Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(center.chord(ShortcutAction::captureText));
    EXPECT_EQ(center.chord(ShortcutAction::captureText)->key, "ö");
    EXPECT_EQ(center.chord(ShortcutAction::captureText)->modifiers, modifier::command | modifier::shift);
    EXPECT_EQ(doneCalls, 2);
}

TEST_F(ShortcutCenterTest, TheRecorderWritesTheChordAsItIsPressed)
{
    center.registerAll();
    center.record(ShortcutAction::captureArea, done);
    auto* window = qobject_cast<RecorderWindow*>(center.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->shownChord(), "");

    // One modifier key going down or up, the others held as given.
    const auto modifierKey = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers held) {
        QKeyEvent event(type, key, held);
        QApplication::sendEvent(window, &event);
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
    struct Step {
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* shown;
    };
    // The modifiers held so far, in the order chords are written.
    for (const Step& step : {
             Step{QEvent::KeyPress, Qt::Key_Shift, shift, "Shift+\u2026"},
             Step{QEvent::KeyPress, Qt::Key_Control, shift | ctrl, "Ctrl+Shift+\u2026"},
             Step{QEvent::KeyPress, Qt::Key_Alt, shift | ctrl | alt, "Ctrl+Alt+Shift+\u2026"},
             Step{QEvent::KeyRelease, Qt::Key_Shift, ctrl | alt, "Ctrl+Alt+\u2026"},
             Step{QEvent::KeyRelease, Qt::Key_Alt, ctrl, "Ctrl+\u2026"},
             Step{QEvent::KeyPress, Qt::Key_Meta, ctrl | Qt::MetaModifier, "Ctrl+Super+\u2026"},
             Step{QEvent::KeyRelease, Qt::Key_Meta, ctrl, "Ctrl+\u2026"},
             Step{QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, ""},
         }) {
        modifierKey(step.type, step.key, step.held);
        EXPECT_EQ(window->shownChord(), QString::fromUtf8(step.shown)) << step.shown;
    }
    EXPECT_TRUE(center.window()) << "modifiers alone record nothing";

    // A refused chord stays written while its keys are let go, so the beep
    // says what it refused; the next modifier starts afresh.
    press(Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(sim().beeps(), 1);
    EXPECT_EQ(window->shownChord(), "Shift+Backspace");
    modifierKey(QEvent::KeyPress, Qt::Key_Alt, alt);
    EXPECT_EQ(window->shownChord(), "Alt+\u2026");
    EXPECT_EQ(doneCalls, 0);
}

TEST_F(ShortcutCenterTest, EscapeDeleteAndTheirModifiedForms)
{
    center.registerAll();
    // Escape on a never-set action stores its default explicitly.
    center.record(ShortcutAction::recordScreen, done);
    press(Qt::Key_Escape);
    EXPECT_EQ(stored(ShortcutAction::recordScreen), Shortcut::Stored(shortcut_action::defaultShortcut(ShortcutAction::recordScreen)));
    EXPECT_TRUE(center.registered.contains(ShortcutAction::recordScreen));
    EXPECT_EQ(doneCalls, 1);

    // Delete turns it off; forward delete too.
    center.record(ShortcutAction::recordScreen, done);
    press(Qt::Key_Backspace);
    EXPECT_EQ(stored(ShortcutAction::recordScreen), Shortcut::Stored(std::optional<Shortcut>{}));
    EXPECT_FALSE(center.registered.contains(ShortcutAction::recordScreen));
    center.record(ShortcutAction::recordGIF, done);
    press(Qt::Key_Delete);
    EXPECT_EQ(stored(ShortcutAction::recordGIF), Shortcut::Stored(std::optional<Shortcut>{}));
    EXPECT_EQ(doneCalls, 3);

    // With Command they are chords like any other.
    center.record(ShortcutAction::recordScreen, done);
    press(Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(center.chord(ShortcutAction::recordScreen), (Shortcut{keycode::escape, modifier::command, "\x1b"}));
    center.record(ShortcutAction::recordGIF, done);
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(center.chord(ShortcutAction::recordGIF), (Shortcut{keycode::deleteKey, modifier::command, "\x7f"}));
    EXPECT_TRUE(center.registered.contains(ShortcutAction::recordGIF));
    EXPECT_EQ(doneCalls, 5);
}

TEST_F(ShortcutCenterTest, ARefusedChordAlertsAndKeepsThePreviousOne)
{
    const auto grabber = sim().addApplication("Grabber", "com.example.grabber");
    sim().takeChord(grabber, keycode::k, carbon::controlKey);
    center.registerAll();
    center.record(ShortcutAction::captureArea, done);

    QString alertText;
    QTimer::singleShot(0, [&] {
        if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            alertText = alert->text();
            alert->accept();
        }
    });
    press(Qt::Key_K, Qt::MetaModifier);
    EXPECT_EQ(alertText, "Super+K is already used by another app.");
    EXPECT_EQ(stored(ShortcutAction::captureArea), Shortcut::Stored(shortcut_action::defaultShortcut(ShortcutAction::captureArea)));
    EXPECT_TRUE(center.registered.contains(ShortcutAction::captureArea));
    EXPECT_TRUE(center.window()) << "still recording";
    EXPECT_EQ(doneCalls, 0);

    press(Qt::Key_Escape);
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(ShortcutCenterTest, TheActionsOwnChordIsRecordedNotRun)
{
    center.registerAll();
    center.record(ShortcutAction::captureText, done);
    ASSERT_TRUE(QTest::qWaitForWindowActive(center.window()));
    Workspace::shared().activateSelf();
    sim().pressKey(keycode::t, modifier::option | modifier::shift | modifier::command);
    sim().deliverPostedEvents();
    QTest::qWait(0);
    EXPECT_EQ(runs[ShortcutAction::captureText], 0);
    EXPECT_FALSE(center.window());
    EXPECT_TRUE(center.registered.contains(ShortcutAction::captureText));
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(ShortcutCenterTest, TheCloseButtonStoresNothingAndRegistersAgain)
{
    center.registerAll();
    center.record(ShortcutAction::captureWindow, done);
    center.window()->close();
    EXPECT_FALSE(center.window());
    EXPECT_EQ(stored(ShortcutAction::captureWindow), std::nullopt);
    EXPECT_TRUE(center.registered.contains(ShortcutAction::captureWindow));
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(ShortcutCenterTest, ASecondRecordingEndsTheFirstAndGivesItsHotKeyBack)
{
    center.registerAll();
    int firstDone = 0;
    center.record(ShortcutAction::captureArea, [&] { ++firstDone; });
    const QWidget* firstWindow = center.window();
    center.record(ShortcutAction::captureWindow, done);
    EXPECT_EQ(firstDone, 1);
    EXPECT_NE(center.window(), firstWindow);
    EXPECT_TRUE(center.registered.contains(ShortcutAction::captureArea));
    EXPECT_FALSE(center.registered.contains(ShortcutAction::captureWindow));

    // The recorder now belongs to the second action only.
    press(Qt::Key_Escape);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(center.registered.size(), shortcut_action::available().size());
}

} // namespace
} // namespace quillmere
