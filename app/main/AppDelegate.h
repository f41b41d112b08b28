#pragma once

#include "app/base/ShortcutAction.h"
#include "app/base/ShortcutCenter.h"
#include "app/main/CodeReaderWarmUp.h"
#include "app/main/OtherCopies.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

class QWidget;

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace quillmere {

class CaptureController;
class ShelfController;
class CaptureRecording;
class ClipStore;
class ClipboardPanelController;
class ClipboardService;
class HiddenItemsPanel;
class MenuBarManager;
class MenuBarSearchPanel;
class MonitorStatusItem;
class SettingsWindow;
class StatusItemController;
class SystemMonitor;
class TypingHelpers;
class WelcomeModel;
class WelcomeWindow;

// The application's delegate: the owner of every long-lived controller for
// the life of the process. Launch creates them in a fixed order, hands each
// the shared services it needs and wires their callbacks; controllers never
// refer to each other. Every callback and scheduled piece of work holds the
// delegate through a QPointer and does nothing once it is gone. An action
// whose controller is not made yet does nothing.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // Makes only what exists before launch: the hot-key registry and the
    // system monitor (later also the keyboard tap and the Welcome model).
    // Launch leaves the Welcome window and the code reader's warm-up out when
    // the arguments hold "--self-test".
    explicit AppDelegate(QStringList arguments = QCoreApplication::arguments());
    ~AppDelegate() override;

    // The warm-up launch schedules; tests hand in their own clock and work.
    void setCodeReaderWarmUp(std::unique_ptr<CodeReaderWarmUp> warmUp) { codeReaderWarmUp_ = std::move(warmUp); }

    // The older copies the start found; launch asks them to quit.
    void setOtherCopies(OtherCopies copies);
    // How the app starts itself anew, handing its lock and socket over; the
    // start sets it. Controllers that reopen the app call relaunch(), which
    // answers false (and keeps this copy running on) when no new process
    // could be started; on true the caller quits.
    void setRelaunch(std::function<bool(const QStringList& arguments)> relaunch);
    bool relaunch(const QStringList& arguments = {});

    // Application events.
    void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    // Files opened from outside: screenshots to the editor, the last
    // settings file to the import.
    void openFiles(const std::vector<std::filesystem::path>& files);
    // The running app was opened again: shows the Settings window.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // What a hot key or the status menu asks for.
    void run(ShortcutAction action);
    void openHistory();
    void showSettings();
    void showAbout();
    void showWelcome();

    // Launch steps that stand on their own.
    void quitOtherCopies();
    void followLanguage();

    ShortcutCenter& shortcuts() { return shortcuts_; }
    WelcomeModel& welcomeModel() { return *welcomeModel_; }
    // None before its first showing.
    WelcomeWindow* welcomeWindow() const { return welcomeWindow_.get(); }
    // None before their first showing.
    SettingsWindow* settingsWindow() const { return settingsWindow_.get(); }
    SettingsWindow* aboutWindow() const { return aboutWindow_.get(); }
    // The history connection; null before launch and when it could not be
    // opened.
    ClipStore* store() const;
    // The clipboard service; null before launch and when the history could
    // not be opened.
    ClipboardService* clipboard() const { return clipboard_.get(); }
    // The history list panel; null before launch and without a history.
    ClipboardPanelController* clipboardPanel() const { return clipboardPanel_.get(); }
    // The shelf; null before launch and without a history.
    ShelfController* shelf() const { return shelf_.get(); }
    // The system monitor's menu bar item; null before launch.
    MonitorStatusItem* monitorItem() const { return monitorItem_.get(); }
    // Null before launch.
    StatusItemController* statusItem() const { return statusItem_.get(); }
    MenuBarManager* menuBar() const { return menuBar_.get(); }
    MenuBarSearchPanel* menuBarSearch() const { return menuBarSearch_.get(); }
    HiddenItemsPanel* hiddenItems() const { return hiddenItems_.get(); }
    // The screenshot actions; null before launch.
    CaptureController* captureController() const { return capture_.get(); }
    // The keyboard tap, snippet typing and the paste stack; null before launch.
    TypingHelpers* typing() const { return typing_.get(); }
    // Launch ran to its end.
    bool launched() const { return launched_; }

private:
    bool openHistoryStore();
    void startClipboardService();
    void scheduleCodeReaderWarmUp();
    void makeHistoryViews();
    void makeStatusItem();
    void makeCaptureController();
    void makeMonitorItem();
    void makeTypingAids();
    void makeMenuBarTools();
    void scheduleWelcome();
    void registerHotKeys();
    void toggleHistory();
    void showHistoryPanel(std::uint32_t eventTime = 0);
    // Brings a kept window to the front with the app active.
    static void presentKept(QWidget& window);

    // Made before launch.
    const bool selfTest_;
    ShortcutCenter shortcuts_;
    std::unique_ptr<SystemMonitor> systemMonitor_;
    std::unique_ptr<WelcomeModel> welcomeModel_;
    std::unique_ptr<CodeReaderWarmUp> codeReaderWarmUp_;
    // Made at the first showing, kept when closed.
    std::unique_ptr<WelcomeWindow> welcomeWindow_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::unique_ptr<SettingsWindow> aboutWindow_;

    // Made at launch. The clipboard service takes the store over once it
    // exists.
    std::unique_ptr<ClipStore> store_;
    std::unique_ptr<ClipboardService> clipboard_;
    // Goes before the clipboard service it reads.
    std::unique_ptr<StatusItemController> statusItem_;
    // Goes before the clipboard service it shows.
    std::unique_ptr<ClipboardPanelController> clipboardPanel_;
    std::unique_ptr<ShelfController> shelf_;
    std::unique_ptr<CaptureController> capture_;
    // Goes before the capture controller it works through.
    std::unique_ptr<CaptureRecording> recording_;
    // Goes before the monitor it watches.
    std::unique_ptr<MonitorStatusItem> monitorItem_;
    // The panels go before the manager they work over.
    std::unique_ptr<MenuBarManager> menuBar_;
    std::unique_ptr<MenuBarSearchPanel> menuBarSearch_;
    std::unique_ptr<HiddenItemsPanel> hiddenItems_;

    // Goes before the clipboard service whose didRecord it set.
    std::unique_ptr<TypingHelpers> typing_;

    std::shared_ptr<OtherCopies> otherCopies_;
    std::function<bool(const QStringList&)> relaunch_;
    QMetaObject::Connection languageWatch_;
    bool launched_ = false;
};

} // namespace quillmere
