#pragma once

#include "app/clipboard/ClipboardViewModel.h"
#include "app/shelf/ShelfState.h"
#include "platform/desktop/Geometry.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/Workspace.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {

class ClipboardService;
class Localization;
class Preferences;
class ShelfPanel;
class ShelfView;

namespace desktop {
class GlobalPointerMonitor;
class LocalKeyMonitor;
struct KeyEvent;
} // namespace desktop

// Owns the shelf's panel and decides when it opens (hot key, pointer rest
// at the top middle of a screen), where it stands, when it closes and who
// gets the keyboard back; shows each new copy briefly, pastes and deletes.
// Every wait runs on the menu bar clock. One for the life of the app.
class ShelfController final : public QObject {
    Q_OBJECT
public:
    // Shown this long when the peek setting makes no sense.
    static constexpr double defaultPeekSeconds = 1.6;

    explicit ShelfController(ClipboardService& service, Preferences* preferences = nullptr,
                             Localization* localization = nullptr);
    ~ShelfController() override;

    // Open: closes; hidden, peeking or closing: opens. The time is the
    // input event's that asked (a hot key's press), 0 for now.
    void toggle(std::uint32_t eventTime = 0);
    void show(bool byHover, std::uint32_t eventTime = 0);
    void hide(std::function<void()> then = {});
    // Opening on pointer rest; a second call does nothing.
    void watchHover();
    void peek(const ClipItem& item);
    void deleteSelected();
    // One key-down of the open shelf; true when the shelf used it.
    bool handle(const desktop::KeyEvent& event);

    std::function<void(const QImage& picture)> onEditImage = [](const QImage&) {};
    std::function<void()> openFullHistory = [] {};
    // Choosing a card never posts ⌘V.
    bool dryRun = false;

    // Whether the point (global, y up) is where resting opens the shelf.
    static bool inHotZone(desktop::Point point);
    // The screen whose frame holds the point, the top row included.
    static std::optional<desktop::Screen> screenAt(desktop::Point point);
    // The area a shelf opened by resting keeps while the pointer is in it.
    desktop::Rect keepRect() const;

    ShelfPanel& panel() { return *panel_; }
    ShelfView& view() { return *view_; }
    ClipboardViewModel& model() { return model_; }
    ShelfState& state() { return state_; }
    bool isClosing() const { return closing_; }
    bool openedByHover() const { return openedByHover_; }
    bool activatedSelf() const { return activatedSelf_; }
    const std::optional<desktop::RunningApplication>& previousApp() const { return previousApp_; }
    bool isOpen() const;
    bool hasKeyMonitor() const { return keyMonitor_ != nullptr; }
    bool isHoverWaiting() const { return hoverTimer_ != nullptr; }
    bool isLeaveWaiting() const { return leaveTimer_ != nullptr; }

    // A pointer move or left-down seen by the monitors; `insidePanel` for a
    // press on the shelf itself. A move brings the place the monitor read,
    // else the pointer is asked where it is.
    void pointerEvent(bool leftDown, bool insidePanel = false, std::optional<desktop::Point> location = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A wait on the menu bar clock, cancelled when its token goes.
    using Wait = std::unique_ptr<QObject>;
    Wait after(double seconds, std::function<void()> work);

    void place(const desktop::Screen& screen);
    std::optional<desktop::Screen> screenUnderPointer() const;
    void installKeyMonitor();
    void removeKeyMonitor();
    void showFullHistory();
    void resignedKey();
    void takeKeyboard(std::uint32_t eventTime);
    void handBackFocus();
    bool reducedMotion() const;

    void watchLeaving(desktop::Point location);
    void hoverFired();
    bool otherOwnWindowIsKey() const;

    std::optional<ClipItem> newest() const;
    void historyChanged();
    void endPeek();
    void paste(const ClipItem& item, bool plain);
    double peekSeconds() const;

    Preferences& preferences_;
    std::unique_ptr<ShelfPanel> panel_;
    ClipboardViewModel model_;
    ShelfState state_;
    ShelfView* view_ = nullptr;
    std::unique_ptr<desktop::LocalKeyMonitor> keyMonitor_;
    std::unique_ptr<desktop::GlobalPointerMonitor> pointerMonitor_;
    struct Seen {
        std::int64_t id;
        double used;
    };
    std::optional<Seen> lastTop_;
    double quietUntil_ = -1e300;
    Wait peekTimer_;
    Wait hoverTimer_;
    Wait leaveTimer_;
    bool closing_ = false;
    bool openedByHover_ = false;
    std::optional<desktop::RunningApplication> previousApp_;
    bool activatedSelf_ = false;
    bool noScreenLogged_ = false;
};

} // namespace quillmere
