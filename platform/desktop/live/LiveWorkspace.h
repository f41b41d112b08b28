#pragma once

#include "platform/desktop/Workspace.h"
#include "platform/desktop/live/DesktopEntries.h"
#include "platform/desktop/live/StaleFocusRepair.h"
#include "platform/desktop/live/WindowIdentity.h"
#include "platform/desktop/live/Xcb.h"

#include <map>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QSocketNotifier;

namespace quillmere::desktop {

// The X11 session's applications, seen through the window manager's
// properties on a connection of the GUI thread: the front application owns
// _NET_ACTIVE_WINDOW (the focus when no window manager runs); this app's
// non-activating panels never count as front. Names, icons and identifiers
// come from the desktop entries (StartupWMClass, file id, program), else
// from WM_CLASS and _NET_WM_ICON.
class LiveWorkspace final : public Workspace {
    Q_OBJECT
public:
    LiveWorkspace();
    ~LiveWorkspace() override;

    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    RunningApplication currentApplication() const override;
    bool activate(std::int64_t pid) override;
    bool open(const QUrl& url) override;
    void open(const QUrl& url, std::function<void(bool opened)> finished) override;
    void reveal(const std::vector<QUrl>& files) override;
    bool activateWindow(QWidget* window, std::uint32_t eventTime) override;
    // Installed applications are XDG desktop entries; this app is its program.
    std::optional<QString> applicationPath(const std::string& identifier) const override;
    QIcon iconForFile(const QString& path) const override;
    QString displayName(const QString& path) const override;

    // The application that made a window, named as running applications
    // are; none when the window is gone.
    std::optional<RunningApplication> applicationOfWindow(xcb_window_t window) const { return describe(window); }

private:
    void readEvents();
    void handle(const xcb_generic_event_t& event);
    // Every wait for a reply is followed by this: libxcb may have read
    // events meanwhile that the socket notifier will never hear of.
    void readLater() const;
    void refreshFront();
    void checkWindowManager();
    xcb_window_t activeWindow() const;
    std::optional<RunningApplication> describe(xcb_window_t window) const;
    xcb_window_t windowOf(std::int64_t pid) const;
    std::uint32_t serverTime();
    bool activateX11Window(xcb_window_t window, std::uint32_t source, std::uint32_t time);
    const live::DesktopEntries& entries() const;

    std::unique_ptr<xcb::Connection> connection_;
    std::unique_ptr<live::WindowReader> reader_;
    QSocketNotifier* notifier_ = nullptr;
    xcb_window_t helper_ = XCB_NONE;
    std::unique_ptr<live::StaleFocusRepair> focusRepair_;
    mutable bool readScheduled_ = false;
    bool windowManager_ = false;
    mutable std::optional<live::DesktopEntries> entries_;
    // Forgets the entries when an applications folder changes.
    mutable std::unique_ptr<QFileSystemWatcher> entriesWatch_;
    mutable std::map<xcb_window_t, std::optional<RunningApplication>> described_;
    std::optional<RunningApplication> front_;
};

} // namespace quillmere::desktop
