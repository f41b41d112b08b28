#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/Workspace.h"
#include "platform/desktop/sim/SimPasteboard.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <algorithm>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quillmere::desktop {

class EventTap;
class GlobalKeyMonitor;
class SimHotKeyCenter;
class SimPermissions;
class SimStatusBar;
class SimWindowServer;
class SimWorkspace;

// One simulated application besides this one: it keeps what it receives so
// tests can see what was typed or pasted into it.
struct SimApplication {
    std::int64_t pid = 0;
    std::string name;
    std::string bundleIdentifier;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    QIcon icon;
    // "/Applications/<name>.app" unless a test moves it.
    std::string bundlePath;

    std::vector<KeyEvent> received;
    // The text of its focused field: typing and ⌘V insert at the caret,
    // Delete erases before it, Left Arrow moves it one character back.
    std::string text;
    // Bytes between the caret and the end of the text.
    std::size_t caretFromEnd = 0;
    std::size_t caret() const { return text.size() - std::min(caretFromEnd, text.size()); }
    std::vector<std::string> pastes;
    int hotKeyPresses = 0;
};

// The deterministic desktop the app runs on under the offscreen platform:
// other applications and the front one, the pointer, permissions, the
// general pasteboard, an in-order event queue, hot keys and sounds. One per
// process; tests reset it.
class SimDesktop final : public QObject {
    Q_OBJECT
public:
    struct PermissionFlags {
        bool accessibility = true;
        bool eventTap = true;
        bool screenRecording = true;
        bool secureKeyboardEntry = false;
    };

    static SimDesktop& shared();
    ~SimDesktop() override;

    // Back to the starting state: the app itself and a Finder (front), the
    // pointer in the middle of the first screen, all permissions granted,
    // an empty pasteboard and event queue, no chords taken, no sounds.
    void reset();

    // Applications.
    std::int64_t addApplication(const std::string& name, const std::string& bundleIdentifier,
        ActivationPolicy policy = ActivationPolicy::regular);
    void removeApplication(std::int64_t pid);
    SimApplication* application(std::int64_t pid);
    SimApplication* application(const std::string& bundleIdentifier);
    const std::vector<SimApplication>& applications() const { return applications_; }
    std::int64_t selfPid() const;
    std::int64_t frontPid() const { return frontPid_; }
    bool isSelfFront() const { return frontPid_ == selfPid(); }
    // Makes the application front and tells the workspace's observers.
    bool makeFront(std::int64_t pid);

    // Pointer: moves and clicks reach the pointer monitors, left and right
    // clicks the taps; other buttons reach neither.
    Point pointerLocation() const { return pointer_; }
    void movePointer(Point location);
    void clickPointer(PointerButton button = PointerButton::left);
    // A button held down, or let go, without a click reaching anyone.
    void holdButton(PointerButton button, bool held);
    // The held buttons: bit 0 left, bit 1 right, bit 2 middle.
    unsigned pressedButtons() const { return pressedButtons_; }
    // A compositing manager blends see-through windows (on after a reset).
    bool compositing = true;

    // The session switches every tap off for a time-out, telling each.
    void timeOutTaps();
    // The current keyboard layout; US ANSI after a reset.
    const KeyboardLayout& keyboardLayout() const { return *layout_; }
    void setKeyboardLayout(const KeyboardLayout& layout);

    // Chords another application holds as its own hot key.
    void takeChord(std::int64_t pid, int keyCode, std::uint32_t carbonModifiers);
    void releaseChord(int keyCode, std::uint32_t carbonModifiers);
    bool isChordTaken(int keyCode, std::uint32_t carbonModifiers) const;

    // Permissions.
    PermissionFlags permissions;
    // Sets the flags a list such as "screen-recording=denied,accessibility=denied"
    // names (also event-tap; values granted or denied); others stay. At start
    // the list in QUILLMERE_SIM_PERMISSIONS is applied.
    static void applyPermissionList(PermissionFlags& flags, std::string_view list);
    int accessibilityPrompts = 0;
    int screenRecordingRequests = 0;

    // Events: posted events wait in a queue and are delivered in order on
    // the next turn of the event loop, or at once by deliverPostedEvents().
    void post(const KeyEvent& event);
    // Posts a key to one of this app's windows, past the session's taps, hot
    // keys and the front application; dropped when the window is gone.
    void post(const KeyEvent& event, QWidget* window);
    // Posts key-down and key-up of a key, as a person pressing it.
    void pressKey(int keyCode, ModifierFlags modifiers = 0);
    void deliverPostedEvents();
    std::size_t pendingEvents() const { return queue_.size(); }

    // Sounds played, in order ("beep" for the alert sound).
    std::vector<std::string> sounds;
    int beeps() const;
    // Addresses opened through the workspace, and the files it revealed.
    std::vector<QUrl> openedURLs;
    std::vector<std::vector<QUrl>> revealedFiles;
    // Synthetic pointer input the app posted.
    struct PostedScroll {
        Point location;
        double pixels = 0;
    };
    std::vector<events::MouseEvent> postedMouseEvents;
    std::vector<PostedScroll> postedScrolls;
    // Opening fails, as when no program takes the address.
    bool openingFails = false;
    // Programs started through the workspace.
    std::vector<QString> launchedPrograms;
    // New instances of the app started through the workspace; starting fails.
    int relaunches = 0;
    bool relaunchFails = false;

    SimPasteboard& pasteboard() { return pasteboard_; }
    SimWorkspace& workspace() { return *workspace_; }
    SimPermissions& permissionService() { return *permissionService_; }
    SimHotKeyCenter& hotKeys() { return *hotKeys_; }
    // Wallpapers, windows and screen grabs.
    SimWindowServer& windowServer() { return *windowServer_; }
    SimStatusBar& statusBar() { return *statusBar_; }

    // Taps and monitors register themselves here.
    void addTap(EventTap* tap);
    void removeTap(EventTap* tap);
    void addGlobalMonitor(GlobalKeyMonitor* monitor);
    void removeGlobalMonitor(GlobalKeyMonitor* monitor);
    void addPointerMonitor(GlobalPointerMonitor* monitor);
    void removePointerMonitor(GlobalPointerMonitor* monitor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SimDesktop();
    void deliver(const KeyEvent& event);
    void deliverToSelf(const KeyEvent& event);
    void scheduleDelivery();
    void giveKeyBack(const QPointer<QWidget>& panel);
    void takeKeyFromSelf(bool evenWithoutActiveWindow = false);
    static void receive(SimApplication& app, const KeyEvent& event, const std::string& pasteboardText);

    std::vector<SimApplication> applications_;
    std::int64_t nextPid_ = 0;
    std::int64_t frontPid_ = 0;
    Point pointer_;
    unsigned pressedButtons_ = 0;
    std::map<std::tuple<int, std::uint32_t>, std::int64_t> takenChords_;
    struct Posted {
        KeyEvent event;
        QPointer<QWidget> window;
        bool addressed = false;
    };
    std::deque<Posted> queue_;
    bool deliveryScheduled_ = false;
    std::vector<EventTap*> taps_;
    std::shared_ptr<const KeyboardLayout> layout_;
    // Layouts handed out earlier stay valid.
    std::vector<std::shared_ptr<const KeyboardLayout>> retiredLayouts_;
    std::vector<GlobalKeyMonitor*> globalMonitors_;
    std::vector<GlobalPointerMonitor*> pointerMonitors_;
    SimPasteboard pasteboard_;
    std::unique_ptr<SimWorkspace> workspace_;
    std::unique_ptr<SimPermissions> permissionService_;
    std::unique_ptr<SimHotKeyCenter> hotKeys_;
    std::unique_ptr<SimWindowServer> windowServer_;
    std::unique_ptr<SimStatusBar> statusBar_;
    QPointer<QWidget> keyThief_;
    QPointer<QWidget> keyBeforeMenu_;
    // The last window that took the keyboard on purpose.
    QPointer<QWidget> lastKey_;
};

} // namespace quillmere::desktop
