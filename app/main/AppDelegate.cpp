#include "app/main/AppDelegate.h"

#include "app/base/Alert.h"
#include "app/base/AppPaths.h"
#include "app/base/EditMenu.h"
#include "app/base/HotKey.h"
#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/base/StandardDefaults.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePins.h"
#include "app/capture/StepCapture.h"
#include "app/clipboard/ClipboardPanelController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/TypingHelpers.h"
#include "app/kit/FloatingPanel.h"
#include "app/main/OpenedFiles.h"
#include "app/menubar/HiddenItemsPanel.h"
#include "app/menubar/MenuBarManager.h"
#include "app/menubar/MenuBarSearchPanel.h"
#include "app/monitor/MonitorStatusItem.h"
#include "app/monitor/SystemMonitor.h"
#include "app/recording/CaptureRecording.h"
#include "app/scrolling/ScrollingCaptureStarter.h"
#include "app/settings/AboutView.h"
#include "app/settings/ConfigPacks.h"
#include "app/settings/SettingsView.h"
#include "app/settings/SettingsWindow.h"
#include "app/shelf/ShelfController.h"
#include "app/statusitem/StatusItemController.h"
#include "app/welcome/WelcomeModel.h"
#include "app/welcome/WelcomeWindow.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Workspace.h"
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
// The status menu closes before the history opens.
constexpr auto kOpenHistoryDelay = 120ms;

} // namespace

AppDelegate::AppDelegate(QStringList arguments)
    : selfTest_(arguments.contains(QStringLiteral("--self-test")))
    , systemMonitor_(std::make_unique<SystemMonitor>())
    , welcomeModel_(std::make_unique<WelcomeModel>())
    , codeReaderWarmUp_(std::make_unique<CodeReaderWarmUp>())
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
    ConfigPacks::shared().setShortcuts(&shortcuts_);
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

ClipStore* AppDelegate::store() const
{
    return clipboard_ ? &clipboard_->store() : store_.get();
}

void AppDelegate::startClipboardService()
{
    clipboard_ = std::make_unique<ClipboardService>(std::move(store_), Preferences::shared());
    clipboard_->start();
}

void AppDelegate::scheduleCodeReaderWarmUp()
{
    if (!selfTest_ && codeReaderWarmUp_)
        codeReaderWarmUp_->schedule();
}

void AppDelegate::makeHistoryViews()
{
    // The history list panel and the shelf over the clipboard service (the
    // shelf's openFullHistory and hover watching), then their onEditImage.
    clipboardPanel_ = std::make_unique<ClipboardPanelController>(*clipboard_);
    shelf_ = std::make_unique<ShelfController>(*clipboard_);
    const QPointer<AppDelegate> self(this);
    shelf_->openFullHistory = [self] {
        if (self)
            self->showHistoryPanel();
    };
    shelf_->watchHover();
}

void AppDelegate::makeStatusItem()
{
    statusItem_ = std::make_unique<StatusItemController>(*clipboard_);
    const auto weak = [self = QPointer(this)](void (AppDelegate::*show)()) {
        return [self, show] {
            if (self)
                (self.data()->*show)();
        };
    };
    statusItem_->openClipboardHistory = weak(&AppDelegate::openHistory);
    statusItem_->openSettings = weak(&AppDelegate::showSettings);
    statusItem_->openAbout = weak(&AppDelegate::showAbout);
    statusItem_->openWelcome = weak(&AppDelegate::showWelcome);
}

void AppDelegate::makeCaptureController()
{
    // The capture controller over the clipboard service; the status item's
    // capture, openScreenshot, steps, pinCount, isRecording and closeAllPins.
    capture_ = std::make_unique<CaptureController>(clipboard_.get());
    QPointer<AppDelegate> self(this);
    capture_->setRelauncher([self] { return self && self->relaunch(); });
    recording_ = std::make_unique<CaptureRecording>(*capture_, Preferences::shared());
    clipboardPanel_->onEditImage = [self](const QImage& picture) {
        if (self && self->capture_)
            self->capture_->annotate(picture, 1, std::nullopt, std::nullopt);
    };
    if (shelf_)
        shelf_->onEditImage = clipboardPanel_->onEditImage;
    statusItem_->isRecording = [self] { return self && self->recording_ && self->recording_->recording(); };
    statusItem_->pinCount = [self] { return self && self->capture_ ? int(self->capture_->pins().pins().size()) : 0; };
    statusItem_->closeAllPins = [self] {
        if (self && self->capture_)
            self->capture_->pins().closeAll();
    };
    ScrollingCaptureStarter::install(*capture_);
    const QPointer<StepCapture> steps(&capture_->steps());
    statusItem_->steps = StatusItemController::StepsLink{[steps] { return steps ? steps->menuTitle() : QString(); },
                                                         [steps] {
                                                             if (steps)
                                                                 steps->toggle();
                                                         }};
    statusItem_->capture = [self](ShortcutAction action) {
        if (self)
            self->run(action);
    };
    statusItem_->openScreenshot = [self] {
        if (self && self->capture_)
            self->capture_->openScreenshot();
    };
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
    typing_ = std::make_unique<TypingHelpers>(*clipboard_, Preferences::shared());
    statusItem_->pasteStackActive = [self = QPointer(this)] {
        return self && self->typing_ && self->typing_->pasteStack().active();
    };
}

void AppDelegate::makeMenuBarTools()
{
    menuBar_ = std::make_unique<MenuBarManager>(&Preferences::shared());
    menuBarSearch_ = std::make_unique<MenuBarSearchPanel>(*menuBar_);
    const QPointer<AppDelegate> self(this);
    menuBar_->openSearch = [self] {
        if (self)
            self->menuBarSearch_->show();
    };
    hiddenItems_ = std::make_unique<HiddenItemsPanel>(*menuBar_);
    menuBar_->showHiddenPanel = [self](bool includeAlwaysHidden) {
        if (self)
            self->hiddenItems_->toggle(includeAlwaysHidden);
    };
    menuBar_->openSettings = [self] {
        if (self)
            self->showSettings();
    };
    statusItem_->openMenuBarSearch = [self] {
        if (self && self->menuBarSearch_)
            self->menuBarSearch_->show();
    };
}

void AppDelegate::scheduleWelcome()
{
    if (Preferences::shared().welcomed() || selfTest_)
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
    if (typing_)
        typing_->evaluate();
}

void AppDelegate::openFiles(const std::vector<std::filesystem::path>& files)
{
    const OpenedFiles sorted = OpenedFiles::sort(files);
    // Screenshots go to the capture controller's editor one by one, once it
    // exists; the settings file to the import on the next turn of the event
    // loop.
    if (capture_) {
        for (const std::filesystem::path& screenshot : sorted.screenshots)
            capture_->openScreenshot(screenshot);
    }
    if (sorted.settingsFile) {
        QTimer::singleShot(0, this, [self = QPointer(this), file = *sorted.settingsFile] {
            if (self)
                ConfigPacks::shared().open(file);
        });
    }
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
        toggleHistory();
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
        if (capture_)
            capture_->captureAfterDelay();
        break;
    case ShortcutAction::recordScreen:
    case ShortcutAction::recordGIF:
        if (recording_)
            recording_->record(action == ShortcutAction::recordGIF);
        break;
    case ShortcutAction::searchMenuBar:
        if (!menuBarSearch_)
            break;
        if (menuBarSearch_->panel() && menuBarSearch_->panel()->isVisible())
            menuBarSearch_->close();
        else
            menuBarSearch_->show();
        break;
    case ShortcutAction::hiddenMenuBarItems:
        if (hiddenItems_)
            hiddenItems_->toggle(false);
        break;
    case ShortcutAction::pasteStack:
        if (typing_)
            typing_->togglePasteStack();
        break;
    }
}

void AppDelegate::toggleHistory()
{
    if (!clipboardPanel_)
        return;
    // The shelf, unless the list panel is showing or chosen.
    if (Preferences::shared().historyStyle() == Preferences::HistoryStyle::shelf && !clipboardPanel_->isVisible()) {
        if (shelf_)
            shelf_->toggle(HotKey::pressTime());
        return;
    }
    if (clipboardPanel_->isVisible())
        clipboardPanel_->hide();
    else
        showHistoryPanel(HotKey::pressTime());
}

void AppDelegate::showHistoryPanel(std::uint32_t eventTime)
{
    if (clipboardPanel_)
        clipboardPanel_->show(eventTime);
}

void AppDelegate::openHistory()
{
    // 0.12 s later: the list panel or the shelf, by the history style; it
    // never closes anything.
    QTimer::singleShot(kOpenHistoryDelay, this, [self = QPointer(this)] {
        if (!self)
            return;
        if (Preferences::shared().historyStyle() == Preferences::HistoryStyle::window)
            self->showHistoryPanel();
        else if (self->shelf_)
            self->shelf_->show(false);
    });
}

void AppDelegate::showSettings()
{
    if (!settingsWindow_) {
        SettingsContext context{Preferences::shared(), Localization::shared(), standardUserDefaults(), shortcuts_,
            ConfigPacks::shared(), [self = QPointer(this)] {
                if (self && self->capture_)
                    self->capture_->relaunch();
            }};
        settingsWindow_ = std::make_unique<SettingsWindow>("Quillmere Settings", new SettingsView(std::move(context)));
        settingsWindow_->setWindowFlag(Qt::WindowMinimizeButtonHint);
    }
    presentKept(*settingsWindow_);
}

void AppDelegate::showAbout()
{
    if (!aboutWindow_) {
        auto* view = new AboutView(Localization::shared());
        view->setFixedSize(380, 390);
        aboutWindow_ = std::make_unique<SettingsWindow>("About Quillmere", view);
    }
    presentKept(*aboutWindow_);
}

void AppDelegate::presentKept(QWidget& window)
{
    desktop::Workspace::shared().activateSelf();
    window.show();
    window.raise();
    window.activateWindow();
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
