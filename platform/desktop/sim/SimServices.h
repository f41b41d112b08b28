#pragma once

#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Workspace.h"

#include <map>
#include <tuple>

namespace quillmere::desktop {

class SimDesktop;

class SimWorkspace final : public Workspace {
    Q_OBJECT
public:
    explicit SimWorkspace(SimDesktop& desktop) : desktop_(desktop) {}

    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    RunningApplication currentApplication() const override;
    bool activate(std::int64_t pid) override;
    bool open(const QUrl& url) override;
    bool launch(const std::vector<QString>& programs) override;
    bool relaunch() override;
    void open(const QUrl& url, std::function<void(bool opened)> finished) override;
    void reveal(const std::vector<QUrl>& files) override;
    bool activateWindow(QWidget* window, std::uint32_t eventTime) override;
    // The simulated applications first, then the desktop entries.
    // The simulated applications count as installed where their bundles are.
    std::optional<QString> applicationPath(const std::string& identifier) const override;
    QIcon iconForFile(const QString& path) const override;

    void announceFrontChange() { emit frontApplicationChanged(); }

private:
    SimDesktop& desktop_;
};

class SimPermissions final : public Permissions {
public:
    explicit SimPermissions(SimDesktop& desktop) : desktop_(desktop) {}

    bool accessibilityTrusted() const override;
    bool promptForAccessibility() override;
    bool canMakeEventTap() const override;
    bool screenRecordingPreflight() const override;
    bool requestScreenRecording() override;
    bool secureKeyboardEntry() const override;

private:
    SimDesktop& desktop_;
};

class SimHotKeyCenter final : public HotKeyCenter {
    Q_OBJECT
public:
    explicit SimHotKeyCenter(SimDesktop& desktop) : desktop_(desktop) {}

    bool registerHotKey(int keyCode, std::uint32_t carbonModifiers, std::uint32_t signature, std::uint32_t id) override;
    void unregisterHotKey(std::uint32_t signature, std::uint32_t id) override;

    // Fires the hot key the chord belongs to; false when none does.
    bool press(int keyCode, std::uint32_t carbonModifiers);
    bool isRegistered(int keyCode, std::uint32_t carbonModifiers) const;
    std::size_t count() const { return chords_.size(); }
    void reset() { chords_.clear(); }

private:
    SimDesktop& desktop_;
    // (signature, id) -> (key code, modifiers)
    std::map<std::tuple<std::uint32_t, std::uint32_t>, std::tuple<int, std::uint32_t>> chords_;
};

} // namespace quillmere::desktop
