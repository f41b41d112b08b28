#pragma once

#include "app/base/ShortcutAction.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quillmere {

class ClipboardService;
class FeedbackWindow;
class Localization;
class Preferences;
class UserDefaults;

namespace desktop {
class StatusBar;
class StatusItem;
} // namespace desktop

// The app's own status item: its glyph, dimmed while recording is paused,
// and its menu, rebuilt from the current state each time it opens. It knows
// the clipboard service and the preferences; everything else comes through
// callbacks the delegate sets, each doing nothing (or answering 0 or false)
// until then.
class StatusItemController : public QObject {
    Q_OBJECT
public:
    // Step mode of the capture controller, once it exists.
    struct StepsLink {
        std::function<QString()> menuTitle;
        std::function<void()> toggle;
    };

    StatusItemController(ClipboardService& clipboard, Preferences& preferences, desktop::StatusBar& bar,
                         Localization& localization, UserDefaults& defaults, QObject* parent = nullptr);
    // Over the app's shared preferences, language, defaults and status bar.
    explicit StatusItemController(ClipboardService& clipboard, QObject* parent = nullptr);
    ~StatusItemController() override;

    std::function<void()> openClipboardHistory = [] {};
    std::function<void()> openSettings = [] {};
    std::function<void()> openAbout = [] {};
    std::function<void()> openWelcome = [] {};
    std::function<void(ShortcutAction)> capture = [](ShortcutAction) {};
    std::optional<StepsLink> steps;
    std::function<int()> pinCount = [] { return 0; };
    std::function<bool()> isRecording = [] { return false; };
    std::function<void()> openMenuBarSearch = [] {};
    std::function<bool()> pasteStackActive = [] { return false; };
    std::function<void()> openScreenshot = [] {};
    std::function<void()> closeAllPins = [] {};

    desktop::StatusItem* statusItem() const { return item_; }
    // Refills the menu from the current state.
    void menuNeedsUpdate(QMenu& menu);
    void showPaused(bool paused);

    // How long a capture row waits for its menu to close.
    static constexpr int captureDelayMilliseconds = 150;
    // Recent clips' titles are cut to this many points.
    static constexpr double recentTitleWidth = 320;

private:
    QString text(std::string_view key) const;
    void addRecentClips(QMenu& menu);
    void addCaptureRows(QMenu& menu);
    void copyRecent(std::int64_t id);
    void runCapture(const QString& rawValue);
    void toggleMenuBarManager();
    void clearHistory();
    void showFeedback();

    ClipboardService& clipboard_;
    Preferences& preferences_;
    desktop::StatusBar& bar_;
    Localization& localization_;
    UserDefaults& defaults_;
    desktop::StatusItem* item_ = nullptr;
    std::unique_ptr<FeedbackWindow> feedbackWindow_;
};

} // namespace quillmere
