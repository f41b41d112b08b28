#pragma once

#include "platform/desktop/StatusBar.h"
#include "platform/desktop/live/Xcb.h"

#include <QColor>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere::desktop {

class LiveStatusBar;

// A status item as a tray icon: a StatusNotifierItem when a watcher with a
// host is on the session bus, else an XEmbed icon. A left click opens the
// menu as on a menu bar, a right click too; without a menu either click
// sends the action its mask allows. A template image takes the ink that
// stands out on the tray it docks in.
class LiveStatusItem final : public StatusItem {
    Q_OBJECT
public:
    LiveStatusItem(LiveStatusBar& bar, double length);

    // Trays place their icons and honour no length; the frame is the icon's
    // place where the tray tells it (XEmbed), none where it does not (SNI).
    std::optional<Rect> frame() const override;
    const QSystemTrayIcon& trayIcon() const { return tray_; }
    // What a template image is drawn in: none until the tray's colour is
    // known, and never as a StatusNotifierItem.
    const std::optional<QColor>& ink() const { return ink_; }

protected:
    void update() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    // Reads the tray around the docked icon and redraws when the ink changes.
    void lookAtTray();

    LiveStatusBar& bar_;
    QSystemTrayIcon tray_;
    // The window Qt docks in an XEmbed tray; none as a StatusNotifierItem.
    QPointer<QWidget> trayWindow_;
    std::optional<QColor> ink_;
    // Gathers the moves of a docking into one look at the tray.
    QTimer trayLook_;
    int lookTries_ = 0;
};

// The system tray as the status bar. When none shows up a few seconds after
// the first item, it says once, without taking the keyboard, that the
// app's menu has nowhere to live.
class LiveStatusBar final : public StatusBar {
    Q_OBJECT
public:
    explicit LiveStatusBar(std::chrono::milliseconds trayWait = std::chrono::seconds(3));
    ~LiveStatusBar() override;

    StatusItem* statusItem(double length) override;
    void removeStatusItem(StatusItem* item) override;
    double thickness() const override;
    std::vector<StatusItem*> items() const override;

    // The foreground the tray names (_NET_SYSTEM_TRAY_COLORS); none when it names none.
    std::optional<QColor> namedForeground();
    // The ink for a docked icon window: the tray's named foreground, else
    // light or dark against the tray's pixels around the icon; none while
    // the window is not on screen.
    std::optional<QColor> inkFor(xcb_window_t window);
    // The notice once it has been shown.
    QWidget* trayNotice() const { return notice_; }
    // Where a docked icon window lies, in global points; none while it is
    // not on screen.
    std::optional<Rect> frameOfIcon(xcb_window_t window);

private:
    void lookForTray();
    xcb::Connection* connection();

    std::chrono::milliseconds trayWait_;
    std::vector<std::unique_ptr<LiveStatusItem>> items_;
    std::unique_ptr<xcb::Connection> connection_;
    bool lookedForTray_ = false;
    QPointer<QWidget> notice_;
};

} // namespace quillmere::desktop
