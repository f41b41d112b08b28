#include "platform/desktop/live/LiveMenuBarExtras.h"

#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/StatusBar.h"
#include "platform/desktop/live/DockedTrayIcons.h"
#include "platform/desktop/live/LiveDisplays.h"
#include "platform/desktop/live/LiveWorkspace.h"
#include "platform/desktop/live/NativePoints.h"
#include "platform/desktop/live/StatusNotifierItems.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace quillmere::desktop {

namespace {

live::StatusNotifierItems& notifierItems()
{
    static live::StatusNotifierItems items(QDBusConnection::sessionBus());
    return items;
}

std::optional<std::string> nonEmpty(std::string text)
{
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

} // namespace

LiveMenuBarExtras::LiveMenuBarExtras() = default;
LiveMenuBarExtras::~LiveMenuBarExtras() = default;

xcb::Connection* LiveMenuBarExtras::connection()
{
    if (connection_ && connection_->broken()) {
        reader_.reset();
        connection_.reset();
    }
    if (!connection_) {
        connection_ = xcb::Connection::open();
        if (connection_)
            reader_ = std::make_unique<live::WindowReader>(*connection_);
    }
    if (connection_)
        connection_->discardEvents();
    return connection_.get();
}

std::map<std::int64_t, std::vector<ExtraElement>> LiveMenuBarExtras::extras(const std::vector<std::int64_t>&)
{
    // The watcher lists every process's items at once; asking each process
    // apart would cost a deadline per process.
    const auto screen = screens::main();
    auto extras = live::StatusNotifierItems::asExtras(notifierItems().read(), screen ? screen->frame.maxX() : 0,
        StatusBar::system().thickness());
    extras.erase(QCoreApplication::applicationPid());
    return extras;
}

bool LiveMenuBarExtras::press(std::int64_t, const ExtraElement& element)
{
    const QPoint at = live::nativeFromPoint(screens::pointerLocation());
    return notifierItems().press(element, at.x(), at.y());
}

std::vector<WindowDescription> LiveMenuBarExtras::windowList()
{
    // The windows on screen tell whether a program shows one; the docked
    // icons are the other programs' tray items.
    std::vector<WindowDescription> list = dockedIcons();
    for (const WindowInfo& window : ScreenCapture::shared().windowList()) {
        WindowDescription entry;
        entry.number = window.number;
        entry.layer = window.layer;
        entry.ownerPid = window.ownerPid;
        if (!window.ownerName.empty())
            entry.ownerName = window.ownerName;
        entry.bounds = screens::topDown(window.bounds);
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<WindowDescription> LiveMenuBarExtras::dockedIcons()
{
    xcb::Connection* x = connection();
    if (!x)
        return {};
    const live::DockedTray tray = live::readDockedTray(*x);
    if (tray.icons.empty())
        return {};
    // Names and identifiers as the workspace gives them to applications.
    const auto* workspace = dynamic_cast<const LiveWorkspace*>(&Workspace::shared());
    const LiveDisplays displays = LiveDisplays::read(*x);
    std::vector<WindowDescription> icons;
    for (const live::DockedIcon& icon : tray.icons) {
        const auto identity = reader_->identify(icon.window);
        if (!identity)
            continue; // undocked meanwhile
        WindowDescription window;
        window.number = icon.window;
        window.layer = statusWindowLayer;
        if (identity->pid > 0)
            window.ownerPid = identity->pid;
        if (const auto app = workspace ? workspace->applicationOfWindow(icon.window) : std::nullopt) {
            window.ownerName = nonEmpty(app->name);
            window.ownerIdentifier = nonEmpty(app->bundleIdentifier);
        } else {
            window.ownerName = nonEmpty(identity->wmClass);
            window.ownerIdentifier = nonEmpty(identity->wmClass.empty() ? identity->wmInstance : identity->wmClass);
        }
        window.name = nonEmpty(identity->title);
        window.bounds = screens::topDown(displays.toPoints(icon.pixels));
        icons.push_back(std::move(window));
    }
    const auto trayOwner = reader_->identify(tray.owner);
    return withoutNotifierItems(std::move(icons), trayOwner ? trayOwner->pid : 0, notifierItems().processes());
}

std::vector<WindowDescription> LiveMenuBarExtras::withoutNotifierItems(std::vector<WindowDescription> icons,
    std::int64_t trayPid, const std::set<std::int64_t>& notifierPids)
{
    if (trayPid > 0 && notifierPids.contains(trayPid))
        return {};
    std::erase_if(icons, [&](const WindowDescription& icon) {
        return icon.ownerPid && notifierPids.contains(*icon.ownerPid);
    });
    return icons;
}

bool LiveMenuBarExtras::reducedMotion() const
{
    // The desktop's animation switch, read once: it is rarely changed and
    // asking costs a process start.
    static const bool reduced = [] {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        if (tool.isEmpty())
            return false;
        QProcess process;
        process.start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                                QStringLiteral("enable-animations")});
        if (!process.waitForFinished(250)) {
            process.kill();
            process.waitForFinished(100);
            return false;
        }
        return process.exitCode() == 0 && process.readAllStandardOutput().trimmed() == "false";
    }();
    return reduced;
}

} // namespace quillmere::desktop
