#include "platform/desktop/sim/SimServices.h"

#include "platform/desktop/sim/SimDesktop.h"

#include "platform/desktop/WindowTraits.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>

namespace quillmere::desktop {

namespace {

RunningApplication describe(const SimApplication& app, bool front)
{
    return {app.pid, app.name, app.bundleIdentifier, app.icon, app.activationPolicy, front, app.bundlePath};
}

} // namespace

std::vector<RunningApplication> SimWorkspace::runningApplications() const
{
    std::vector<RunningApplication> list{currentApplication()};
    for (const SimApplication& app : desktop_.applications())
        list.push_back(describe(app, app.pid == desktop_.frontPid()));
    return list;
}

std::optional<RunningApplication> SimWorkspace::frontmostApplication() const
{
    if (desktop_.isSelfFront())
        return currentApplication();
    if (const SimApplication* app = desktop_.application(desktop_.frontPid()))
        return describe(*app, true);
    return std::nullopt;
}

std::optional<QString> SimWorkspace::applicationPath(const std::string& identifier) const
{
    if (const SimApplication* app = desktop_.application(identifier); app && !app->bundlePath.empty())
        return QString::fromStdString(app->bundlePath);
    // Desktop entries installed in the XDG folders count too.
    return Workspace::applicationPath(identifier);
}

QIcon SimWorkspace::iconForFile(const QString& path) const
{
    for (const SimApplication& app : desktop_.applications())
        if (!app.bundlePath.empty() && QString::fromStdString(app.bundlePath) == path)
            return app.icon;
    return Workspace::iconForFile(path);
}

RunningApplication SimWorkspace::currentApplication() const
{
    RunningApplication self;
    self.pid = desktop_.selfPid();
    self.name = QApplication::applicationName().isEmpty() ? "Quillmere" : QApplication::applicationName().toStdString();
    self.bundleIdentifier = "app.quillmere.Quillmere";
    self.icon = QApplication::windowIcon();
    self.activationPolicy = ActivationPolicy::accessory;
    self.active = desktop_.isSelfFront();
    return self;
}

bool SimWorkspace::activate(std::int64_t pid)
{
    return desktop_.makeFront(pid);
}

bool SimWorkspace::open(const QUrl& url)
{
    if (!url.isValid() || desktop_.openingFails)
        return false;
    desktop_.openedURLs.push_back(url);
    return true;
}

bool SimWorkspace::relaunch()
{
    ++desktop_.relaunches;
    return !desktop_.relaunchFails;
}

bool SimWorkspace::launch(const std::vector<QString>& programs)
{
    // Every program counts as installed: the first one starts.
    if (programs.empty())
        return false;
    desktop_.launchedPrograms.push_back(programs.front());
    return true;
}

void SimWorkspace::open(const QUrl& url, std::function<void(bool opened)> finished)
{
    const bool opened = open(url);
    QTimer::singleShot(0, this, [finished = std::move(finished), opened] { finished(opened); });
}

void SimWorkspace::reveal(const std::vector<QUrl>& files)
{
    if (!files.empty())
        desktop_.revealedFiles.push_back(files);
}

bool SimWorkspace::activateWindow(QWidget* window, std::uint32_t)
{
    if (!window)
        return false;
    if (!isNonActivating(window))
        desktop_.makeFront(desktop_.selfPid());
    window->activateWindow();
    return true;
}

bool SimPermissions::accessibilityTrusted() const
{
    return desktop_.permissions.accessibility;
}

bool SimPermissions::promptForAccessibility()
{
    if (!desktop_.permissions.accessibility)
        ++desktop_.accessibilityPrompts;
    return desktop_.permissions.accessibility;
}

bool SimPermissions::canMakeEventTap() const
{
    return desktop_.permissions.eventTap;
}

bool SimPermissions::screenRecordingPreflight() const
{
    return desktop_.permissions.screenRecording;
}

bool SimPermissions::requestScreenRecording()
{
    ++desktop_.screenRecordingRequests;
    return desktop_.permissions.screenRecording;
}

bool SimPermissions::secureKeyboardEntry() const
{
    return desktop_.permissions.secureKeyboardEntry;
}

bool SimHotKeyCenter::registerHotKey(int keyCode, std::uint32_t carbonModifiers, std::uint32_t signature, std::uint32_t id)
{
    if (desktop_.isChordTaken(keyCode, carbonModifiers) || isRegistered(keyCode, carbonModifiers)
        || chords_.contains({signature, id}))
        return false;
    chords_[{signature, id}] = {keyCode, carbonModifiers};
    return true;
}

void SimHotKeyCenter::unregisterHotKey(std::uint32_t signature, std::uint32_t id)
{
    chords_.erase({signature, id});
}

bool SimHotKeyCenter::press(int keyCode, std::uint32_t carbonModifiers)
{
    for (const auto& [key, chord] : chords_) {
        if (chord == std::tuple{keyCode, carbonModifiers}) {
            const auto [signature, id] = key;
            emit pressed(signature, id, 0);
            return true;
        }
    }
    return false;
}

bool SimHotKeyCenter::isRegistered(int keyCode, std::uint32_t carbonModifiers) const
{
    for (const auto& entry : chords_)
        if (entry.second == std::tuple{keyCode, carbonModifiers})
            return true;
    return false;
}

} // namespace quillmere::desktop
