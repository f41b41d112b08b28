#include "platform/desktop/live/LiveMenuBarExtras.h"

#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/StatusBar.h"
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

} // namespace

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
    std::vector<WindowDescription> list;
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
