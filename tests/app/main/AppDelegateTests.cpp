#include "app/base/AppPaths.h"
#include "app/base/EditMenu.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/StandardDefaults.h"
#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardPanelController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/ShelfPanel.h"
#include "app/main/AppDelegate.h"
#include "app/main/CodeReaderWarmUp.h"
#include "app/menubar/MenuBarManager.h"
#include "app/menubar/MenuBarSearchPanel.h"
#include "app/monitor/MonitorStatusItem.h"
#include "app/settings/SettingsView.h"
#include "app/settings/SettingsWindow.h"
#include "app/shelf/ShelfController.h"
#include "app/statusitem/StatusItemController.h"
#include "core/history/ClipStore.h"
#include "core/support/Sqlite.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/foundation/Log.h"
#include "tests/app/base/AlertAnswer.h"

#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using namespace desktop;
using testing::AlertAnswerer;

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A process that ignores SIGTERM, as a copy that does not answer.
void startUnanswering(QProcess& process)
{
    process.start("sh", {"-c", "trap '' TERM; echo ready; exec sleep 60"});
    ASSERT_TRUE(process.waitForReadyRead(5000));
}

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim().reset();
        fs::remove_all(AppPaths::dataFolder());
        for (ShortcutAction action : shortcut_action::available())
            standardUserDefaults().remove(shortcut_action::defaultsKey(action));
    }

    static SimDesktop& sim() { return SimDesktop::shared(); }
};

TEST_F(AppDelegateTest, LaunchOpensAPrivateHistoryAndRegistersEveryHotKey)
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.launched());
    ASSERT_TRUE(delegate.store());

    const fs::path folder = AppPaths::dataFolder();
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "Payloads"), 0700u);
    EXPECT_EQ(modeOf(folder / "History.sqlite"), 0600u);
    {
        sqlite::Connection reader(folder / "History.sqlite", SQLITE_OPEN_READONLY);
        sqlite::Statement statement;
        reader.prepare("SELECT (SELECT user_version FROM pragma_user_version), "
                       "(SELECT journal_mode FROM pragma_journal_mode), "
                       "(SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'table' "
                       "AND name IN ('clip', 'clip_fts', 'collection', 'collection_item') ORDER BY name))",
            statement);
        ASSERT_EQ(statement.step(), SQLITE_ROW);
        EXPECT_EQ(statement.columnInt64(0), 3);
        EXPECT_EQ(statement.columnText(1), "wal");
        EXPECT_EQ(statement.columnText(2), "clip,clip_fts,collection,collection_item");
    }

    EXPECT_EQ(delegate.shortcuts().registered.size(), shortcut_action::available().size());
    EXPECT_EQ(sim().hotKeys().count(), shortcut_action::available().size());
    ASSERT_TRUE(EditMenu::mainMenu());

    // A hot key reaches run(); with no controller built for it, nothing happens.
    const Shortcut chord = *delegate.shortcuts().chord(ShortcutAction::clipboardHistory);
    EXPECT_TRUE(sim().hotKeys().press(chord.keyCode, chord.carbonModifiers()));
}

TEST_F(AppDelegateTest, LaunchStartsTheClipboardServiceOverTheStore)
{
    sim().pasteboard().setString("there before launch");
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.clipboard());
    EXPECT_EQ(delegate.store(), &delegate.clipboard()->store());

    // Another application's copy lands within one poll; what was there did not.
    sim().pasteboard().setString("copied elsewhere");
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.store()->count() == 1; }, 1000));
    EXPECT_EQ(delegate.store()->items(ClipFilter::all, "", 5).at(0).text, "copied elsewhere");
}

TEST_F(AppDelegateTest, TheCodeReaderWarmsUpOnceOnAWorkerThreeSecondsAfterLaunchButNotInASelfTest)
{
    using namespace std::chrono_literals;
    struct Case {
        QStringList arguments;
        int runs;
    };
    for (const Case& c : {Case{{"Quillmere"}, 1}, Case{{"Quillmere", "--self-test"}, 0}}) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        fs::remove_all(AppPaths::dataFolder());
        ManualTimers timers;
        std::atomic<int> runs = 0;
        std::atomic<bool> onInterfaceThread = false;
        AppDelegate delegate(c.arguments);
        auto warmUp = std::make_unique<CodeReaderWarmUp>(timers, [&] {
            onInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            ++runs;
        });
        delegate.setCodeReaderWarmUp(std::move(warmUp));
        delegate.applicationDidFinishLaunching();
        ASSERT_TRUE(delegate.launched());

        timers.advance(CodeReaderWarmUp::delay - 1ms);
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(runs, 0) << "not before the delay";
        timers.advance(1ms);
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(onInterfaceThread);
        timers.advance(60s);
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_EQ(runs, c.runs) << "once a launch";
    }

    ManualTimers timers;
    std::atomic<int> runs = 0;
    CodeReaderWarmUp twice(timers, [&] { ++runs; });
    twice.schedule();
    twice.schedule();
    timers.advance(10s);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(runs, 1) << "scheduled twice, it still runs once";
}

TEST_F(AppDelegateTest, AChordHeldElsewhereIsSkippedAndTakenWhenTheOlderCopyIsGone)
{
    // An older copy holds one chord and ignores the request to quit.
    QProcess older;
    startUnanswering(older);
    const auto olderApp = sim().addApplication("Quillmere", "app.quillmere.Quillmere");
    const Shortcut held = *ShortcutCenter().chord(ShortcutAction::captureArea);
    sim().takeChord(olderApp, held.keyCode, held.carbonModifiers());

    OtherCopies copies;
    copies.add(*ProcessHandle::open(static_cast<pid_t>(older.processId())), nullptr);
    AppDelegate delegate;
    delegate.setOtherCopies(std::move(copies));
    logging::Capture log;
    QElapsedTimer clock;
    clock.start();
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(log.contains("Asking 1 other copy/copies of Quillmere to quit"));
    EXPECT_FALSE(delegate.shortcuts().registered.contains(ShortcutAction::captureArea));

    // So it is ended after 3 s; its chord is free from then on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return older.state() == QProcess::NotRunning; }, 6000));
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_EQ(older.exitStatus(), QProcess::CrashExit);
    sim().releaseChord(held.keyCode, held.carbonModifiers());
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.shortcuts().registered.contains(ShortcutAction::captureArea); }, 2000));
    EXPECT_GE(clock.elapsed(), 3400);
}

TEST_F(AppDelegateTest, NoOtherCopyMeansNothingIsLoggedOrScheduled)
{
    logging::Capture log;
    AppDelegate delegate;
    delegate.setOtherCopies(OtherCopies{});
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AppDelegateTest, RelaunchGoesThroughTheStartsHook)
{
    AppDelegate delegate;
    EXPECT_FALSE(delegate.relaunch()) << "nothing to start with before the start sets it";
    QStringList asked;
    delegate.setRelaunch([&asked](const QStringList& arguments) {
        asked = arguments;
        return true;
    });
    EXPECT_TRUE(delegate.relaunch({"--after-permission"}));
    EXPECT_EQ(asked, QStringList{"--after-permission"});
}

TEST_F(AppDelegateTest, ALanguageChangeRebuildsTheMainMenu)
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    const QPointer<QMenuBar> before = EditMenu::mainMenu();
    ASSERT_TRUE(before);
    emit Localization::shared().changed();
    EXPECT_TRUE(before.isNull()) << "the old menu is replaced";
    EXPECT_TRUE(EditMenu::mainMenu());
}

TEST_F(AppDelegateTest, LaunchMakesTheMonitorItemWhichShowsWhileTheMonitorIsOn)
{
    for (const bool on : {false, true}) {
        sim().reset();
        Preferences::shared().setMonitorEnabled(on);
        AppDelegate delegate;
        EXPECT_FALSE(delegate.monitorItem()) << "made at launch";
        delegate.applicationDidFinishLaunching();
        ASSERT_TRUE(delegate.monitorItem());
        EXPECT_EQ(delegate.monitorItem()->isOn(), on);
        const auto items = sim().statusBar().items();
        const auto monitors = std::count_if(items.begin(), items.end(), [](const StatusItem* item) {
            return item->autosaveName() == MonitorStatusItem::autosaveName;
        });
        EXPECT_EQ(monitors, on ? 1 : 0) << "monitor " << (on ? "on" : "off");
    }
    Preferences::shared().setMonitorEnabled(false);
}

TEST_F(AppDelegateTest, CaptureActionsReachTheCaptureControllerWhichReopensThroughTheStart)
{
    AppDelegate delegate;
    EXPECT_FALSE(delegate.captureController()) << "made at launch";
    delegate.applicationDidFinishLaunching();
    CaptureController* capture = delegate.captureController();
    ASSERT_TRUE(capture);
    delegate.run(ShortcutAction::captureArea);
    ASSERT_TRUE(capture->session());
    EXPECT_TRUE(capture->busy());
    capture->session()->finish(Selection::cancelled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !capture->busy(); }, 2000));

    int starts = 0;
    delegate.setRelaunch([&starts](const QStringList&) { return ++starts > 0; });
    int quits = 0;
    capture->setTerminateForTesting([&quits] { ++quits; });
    capture->relaunch();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(AppDelegateTest, LaunchMakesTheStatusItemAndTheMenuBarToolsAndRoutesTheirHotKeys)
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.statusItem());
    ASSERT_TRUE(delegate.menuBar());
    ASSERT_TRUE(delegate.menuBarSearch());
    ASSERT_TRUE(delegate.hiddenItems());
    EXPECT_EQ(delegate.statusItem()->statusItem()->accessibilityDescription(), "Quillmere");

    delegate.run(ShortcutAction::searchMenuBar);
    ASSERT_TRUE(delegate.menuBarSearch()->panel());
    EXPECT_TRUE(delegate.menuBarSearch()->panel()->isVisible());
    delegate.run(ShortcutAction::searchMenuBar);
    EXPECT_TRUE(!delegate.menuBarSearch()->panel() || !delegate.menuBarSearch()->panel()->isVisible())
        << "the same chord closes it";

    // The status menu's search row shows the panel and never closes it.
    delegate.statusItem()->openMenuBarSearch();
    delegate.statusItem()->openMenuBarSearch();
    EXPECT_TRUE(delegate.menuBarSearch()->panel()->isVisible());
    delegate.menuBarSearch()->close();
}

TEST_F(AppDelegateTest, TheHistoryHotKeyTogglesTheListPanelWhenTheListWindowIsChosen)
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ClipboardPanelController* panel = delegate.clipboardPanel();
    ASSERT_TRUE(panel);
    Preferences::shared().setHistoryStyle(Preferences::HistoryStyle::window);
    delegate.run(ShortcutAction::clipboardHistory);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->hasKeyMonitor());
    delegate.run(ShortcutAction::clipboardHistory);
    EXPECT_FALSE(panel->isVisible());

    // The status menu opens it a moment later and never closes it.
    delegate.statusItem()->openClipboardHistory();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 2000));
    delegate.openHistory();
    QTest::qWait(200);
    EXPECT_TRUE(panel->isVisible());

    // With the shelf chosen, the hot key still closes a showing list panel.
    Preferences::shared().setHistoryStyle(Preferences::HistoryStyle::shelf);
    delegate.run(ShortcutAction::clipboardHistory);
    EXPECT_FALSE(panel->isVisible());
    delegate.openHistory();
    QTest::qWait(200);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(AppDelegateTest, TheHistoryHotKeyTogglesTheShelfWhenTheShelfIsChosen)
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ShelfController* shelf = delegate.shelf();
    ASSERT_TRUE(shelf);
    Preferences::shared().setHistoryStyle(Preferences::HistoryStyle::shelf);
    delegate.run(ShortcutAction::clipboardHistory);
    EXPECT_TRUE(shelf->isOpen());
    EXPECT_TRUE(shelf->hasKeyMonitor());
    delegate.run(ShortcutAction::clipboardHistory);
    EXPECT_TRUE(shelf->isClosing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shelf->panel().isVisible(); }, 2000));

    // Its full history is the list panel.
    delegate.run(ShortcutAction::clipboardHistory);
    shelf->openFullHistory();
    EXPECT_TRUE(delegate.clipboardPanel()->isVisible());
    delegate.clipboardPanel()->hide();

    // A picture from the shelf opens in the editor.
    shelf->onEditImage(QImage(32, 20, QImage::Format_ARGB32));
    EXPECT_EQ(delegate.captureController()->editorModelsForTesting().size(), 1u);
    for (const auto& editor : delegate.captureController()->editors())
        editor->window()->close();
}

TEST_F(AppDelegateTest, EditingAHistoryPictureOpensTheEditorAtScaleOne)
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.clipboardPanel() && delegate.captureController());
    QImage picture(64, 40, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    delegate.clipboardPanel()->onEditImage(picture);
    const auto models = delegate.captureController()->editorModelsForTesting();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models.front()->image().size(), picture.size());
    EXPECT_DOUBLE_EQ(models.front()->scale(), 1.0);
    for (const auto& editor : delegate.captureController()->editors())
        editor->window()->close();
}

TEST_F(AppDelegateTest, AnUnreadableHistoryGivesOneAlertAndStartsNothing)
{
    // Something that is no database stands where the history belongs.
    fs::create_directories(AppPaths::dataFolder() / "History.sqlite");
    QStringList texts;
    AlertAnswerer answerer([&texts](QMessageBox& box) {
        texts << box.text() << box.informativeText();
        AlertAnswerer::clicking("OK")(box);
    });
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(answerer.count(), 1);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Quillmere cannot open its clipboard history.");
    EXPECT_TRUE(texts[1].startsWith("Cannot open the history: ")) << texts[1].toStdString();
    EXPECT_FALSE(delegate.store());
    EXPECT_FALSE(delegate.launched());
    EXPECT_TRUE(delegate.shortcuts().registered.empty());
    EXPECT_EQ(sim().hotKeys().count(), 0u);
}

TEST_F(AppDelegateTest, AnOlderCopyIsEndedEvenWhenTheDelegateIsGoneByThen)
{
    QProcess older;
    startUnanswering(older);
    {
        OtherCopies copies;
        copies.add(*ProcessHandle::open(static_cast<pid_t>(older.processId())), nullptr);
        AppDelegate delegate;
        delegate.setOtherCopies(std::move(copies));
        delegate.applicationDidFinishLaunching();
    }
    // The force still reaches the older copy; taking its hot keys over
    // needs the delegate and is skipped.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return older.state() == QProcess::NotRunning; }, 6000));
    EXPECT_GE(clock.elapsed(), 2800);
    QTest::qWait(700);
}

TEST_F(AppDelegateTest, ReopeningShowsOneKeptSettingsWindowAndTheAboutWindowHasItsOwnSize)
{
    AppDelegate delegate;
    EXPECT_FALSE(delegate.settingsWindow());
    const auto other = sim().addApplication("Notes", "org.example.Notes");
    sim().makeFront(other);
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    QPointer<SettingsWindow> window = delegate.settingsWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(sim().isSelfFront());
    EXPECT_EQ(window->size(), QSize(SettingsView::kWidth, SettingsView::kHeight));
    EXPECT_EQ(window->windowTitle(), "Quillmere Settings");
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    window->close();
    delegate.showSettings();
    EXPECT_EQ(delegate.settingsWindow(), window.data()) << "kept, not made again";
    EXPECT_TRUE(window->isVisible());

    delegate.showAbout();
    ASSERT_TRUE(delegate.aboutWindow());
    EXPECT_EQ(delegate.aboutWindow()->size(), QSize(380, 390));
    EXPECT_EQ(delegate.aboutWindow()->windowTitle(), "About Quillmere");
}

} // namespace
} // namespace quillmere
