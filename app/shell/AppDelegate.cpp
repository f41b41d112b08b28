#include "app/shell/AppDelegate.h"

#include "app/capture/CaptureController.h"
#include "app/monitor/MonitorStatusItem.h"
#include "app/monitor/SystemMonitor.h"
#include "app/shell/Alert.h"
#include "app/shell/AppPaths.h"
#include "app/shell/EditMenu.h"
#include "app/shell/L.h"
#include "app/shell/Localization.h"
#include "app/shell/OpenedFiles.h"
#include "app/shell/Preferences.h"
#include "app/shell/StandardDefaults.h"
#include "app/shell/WelcomeModel.h"
#include "app/shell/WelcomeWindow.h"
#include "core/history/ClipStore.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace quillmere {

namespace {

using namespace std::chrono_literals;

// Older copies get this long to quit before they are ended.
constexpr auto kQuitGrace = 3s;
// Then the hot keys they held are taken over after this pause.
constexpr auto kTakeOverPause = 500ms;
constexpr auto kWelcomeDelay = 600ms;

bool selfTestRequested()
{
    return QCoreApplication::arguments().contains(QStringLiteral("--self-test"));
}

} // namespace

AppDelegate::AppDelegate()
    : systemMonitor_(std::make_unique<SystemMonitor>())
    , welcomeModel_(std::make_unique<WelcomeModel>())
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::setOtherCopies(OtherCopies copies)
{
    otherCopies_ = std::make_shared<OtherCopies>(std::move(copies));
}

void AppDelegate::setRelaunch(std::function<bool(const QStringList&)> relaunch)
{
    relaunch_ = std::move(relaunch);
}

bool AppDelegate::relaunch(const QStringList& arguments)
{
    return relaunch_ && relaunch_(arguments);
}

void AppDelegate::applicationDidFinishLaunching()
{
    EditMenu::install();
    followLanguage();
    quitOtherCopies();
    // Here the settings files get the hot-key registry (weakly), once they exist.
    if (!openHistoryStore())
        return;
    startClipboardService();
    scheduleCodeReaderWarmUp();
    makeHistoryViews();
    makeStatusItem();
    makeCaptureController();
    makeMonitorItem();
    makeTypingAids();
    makeMenuBarTools();
    scheduleWelcome();
    registerHotKeys();
    launched_ = true;
}

bool AppDelegate::openHistoryStore()
{
    try {
        store_ = std::make_unique<ClipStore>(AppPaths::dataFolder());
        return true;
    } catch (const std::exception& error) {
        Alert alert;
        alert.messageText = L("Quillmere cannot open its clipboard history.");
        alert.informativeText = QString::fromStdString(error.what());
        alert.runModal();
        QCoreApplication::quit();
        return false;
    }
}

void AppDelegate::startClipboardService()
{
    // The clipboard service over the store and the shared preferences, then
    // its start(): watcher, first purge, purge timer, recognition of
    // pictures that lack it.
}

void AppDelegate::scheduleCodeReaderWarmUp()
{
    // The code reader's warm-up, 3 s later on a utility thread.
}

void AppDelegate::makeHistoryViews()
{
    // The history list panel and the shelf over the clipboard service (the
    // shelf's openFullHistory and hover watching), then their onEditImage.
}

void AppDelegate::makeStatusItem()
{
    // The status item over the clipboard service: openClipboardHistory,
    // openSettings, openAbout and openWelcome.
}

void AppDelegate::makeCaptureController()
{
    // The capture controller over the clipboard service (handed over once it
    // exists); the status item's capture, openScreenshot, steps, pinCount,
    // isRecording and closeAllPins.
    capture_ = std::make_unique<CaptureController>();
    QPointer<AppDelegate> self(this);
    capture_->setRelauncher([self] { return self && self->relaunch(); });
}

void AppDelegate::makeMonitorItem()
{
    // It shows itself and runs the sampler while the setting is on.
    monitorItem_ = std::make_unique<MonitorStatusItem>(*systemMonitor_);
}

void AppDelegate::makeTypingAids()
{
    // Snippet typing and the paste stack; the clipboard service's didRecord,
    // the keyboard tap's onKeyDown and onPointer, the typing watch that
    // starts and stops the tap, and the status item's pasteStackActive.
}

void AppDelegate::makeMenuBarTools()
{
    // The menu bar manager, its search panel and hidden-items panel with
    // openSearch, showHiddenPanel and openSettings; the status item's
    // openMenuBarSearch.
}

void AppDelegate::scheduleWelcome()
{
    if (Preferences::shared().welcomed() || selfTestRequested())
        return;
    QTimer::singleShot(kWelcomeDelay, Qt::PreciseTimer, this, [self = QPointer(this)] {
        if (self)
            self->showWelcome();
    });
}

void AppDelegate::registerHotKeys()
{
    for (ShortcutAction action : shortcut_action::available()) {
        shortcuts_.handlers[action] = [self = QPointer(this), action] {
            if (self)
                self->run(action);
        };
    }
    // A chord another application holds is skipped; registerMissing() may
    // take it later.
    shortcuts_.registerAll();
}

void AppDelegate::quitOtherCopies()
{
    if (!otherCopies_ || otherCopies_->empty())
        return;
    logging::app().info("Asking " + std::to_string(otherCopies_->size()) + " other copy/copies of Quillmere to quit");
    otherCopies_->askToQuit();
    // The force reaches the older copies even when the delegate is gone.
    QTimer::singleShot(kQuitGrace, Qt::PreciseTimer, [self = QPointer(this), copies = otherCopies_] {
        copies->forceTerminate();
        if (!self)
            return;
        QTimer::singleShot(kTakeOverPause, Qt::PreciseTimer, self, [self] {
            if (self)
                self->shortcuts_.registerMissing();
        });
    });
    otherCopies_.reset();
}

void AppDelegate::followLanguage()
{
    languageWatch_ = connect(&Localization::shared(), &Localization::changed, this, [self = QPointer(this)] {
        if (!self)
            return;
        EditMenu::install();
        // The Settings, Welcome and About windows take their new titles here.
    });
}

void AppDelegate::applicationDidBecomeActive()
{
    // Once snippet typing exists: re-evaluate the keyboard tap.
}

void AppDelegate::openFiles(const std::vector<std::filesystem::path>& files)
{
    const OpenedFiles sorted = OpenedFiles::sort(files);
    // Screenshots go to the capture controller's editor one by one, and the
    // settings file to the settings-file import, each on the next turn of
    // the event loop, once both exist.
    (void)sorted;
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    showSettings();
    return true;
}

void AppDelegate::run(ShortcutAction action)
{
    switch (action) {
    case ShortcutAction::clipboardHistory:
        // The shelf, or the list panel when it is showing or chosen.
        break;
    case ShortcutAction::captureArea:
        if (capture_)
            capture_->captureArea();
        break;
    case ShortcutAction::captureWindow:
        if (capture_)
            capture_->captureWindow();
        break;
    case ShortcutAction::captureFullscreen:
        if (capture_)
            capture_->captureFullscreen();
        break;
    case ShortcutAction::captureText:
        if (capture_)
            capture_->captureText();
        break;
    case ShortcutAction::captureScrolling:
        if (capture_)
            capture_->captureScrolling();
        break;
    case ShortcutAction::captureLastArea:
        if (capture_)
            capture_->captureLastArea();
        break;
    case ShortcutAction::captureDelayed:
    case ShortcutAction::recordScreen:
    case ShortcutAction::recordGIF:
        // The delayed capture and the recordings.
        break;
    case ShortcutAction::searchMenuBar:
    case ShortcutAction::hiddenMenuBarItems:
        // The menu bar search and hidden-items panels.
        break;
    case ShortcutAction::pasteStack:
        // The paste stack: starts showing, or stops.
        break;
    }
}

void AppDelegate::openHistory()
{
    // 0.12 s later: the list panel or the shelf, by the history style; it
    // never closes anything.
}

void AppDelegate::showSettings()
{
    // The Settings window, made on first use.
}

void AppDelegate::showAbout()
{
    // The About window, made on first use.
}

void AppDelegate::showWelcome()
{
    if (!welcomeWindow_) {
        WelcomeView::Actions actions;
        actions.done = [self = QPointer(this)] {
            if (!self)
                return;
            Preferences::shared().setWelcomed(true);
            self->welcomeWindow_->close();
        };
        actions.reopen = [self = QPointer(this)] {
            if (self && self->relaunch())
                QCoreApplication::quit();
        };
        welcomeWindow_ = std::make_unique<WelcomeWindow>(*welcomeModel_, Preferences::shared(), Localization::shared(),
                                                         standardUserDefaults(), std::move(actions));
    }
    welcomeWindow_->show();
}

} // namespace quillmere
