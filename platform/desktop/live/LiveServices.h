#pragma once

#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Workspace.h"

namespace quillmere::desktop {

// On X11 the app sees only itself: other clients' processes are not
// listed, and the app is front while one of its windows is active.
class LiveWorkspace final : public Workspace {
    Q_OBJECT
public:
    LiveWorkspace();

    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    RunningApplication currentApplication() const override;
    bool activate(std::int64_t pid) override;
    bool open(const QUrl& url) override;
};

// X11 has no privacy permissions for screen grabs; watching and posting
// other applications' keys is not available yet, so the keyboard-related
// trust is reported as missing rather than pretended.
class LivePermissions final : public Permissions {
public:
    bool accessibilityTrusted() const override { return false; }
    bool promptForAccessibility() override { return false; }
    bool canMakeEventTap() const override { return false; }
    bool screenRecordingPreflight() const override { return true; }
    bool requestScreenRecording() override { return true; }
    bool secureKeyboardEntry() const override { return false; }
};

// Global key grabs are not available yet on X11: every chord is refused,
// so callers report it instead of waiting for a key that never fires.
class LiveHotKeyCenter final : public HotKeyCenter {
    Q_OBJECT
public:
    bool registerHotKey(int, std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    void unregisterHotKey(std::uint32_t, std::uint32_t) override {}
};

} // namespace quillmere::desktop
