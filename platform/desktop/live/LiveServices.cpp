#include "platform/desktop/live/LiveServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QWidget>

namespace quillmere::desktop {

LiveWorkspace::LiveWorkspace()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { emit frontApplicationChanged(); });
}

std::vector<RunningApplication> LiveWorkspace::runningApplications() const
{
    return {currentApplication()};
}

std::optional<RunningApplication> LiveWorkspace::frontmostApplication() const
{
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        return currentApplication();
    return std::nullopt;
}

RunningApplication LiveWorkspace::currentApplication() const
{
    RunningApplication self;
    self.pid = QCoreApplication::applicationPid();
    self.name = QApplication::applicationName().toStdString();
    self.bundleIdentifier = "app.quillmere.Quillmere";
    self.icon = QApplication::windowIcon();
    self.activationPolicy = ActivationPolicy::accessory;
    self.active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    return self;
}

bool LiveWorkspace::activate(std::int64_t pid)
{
    if (pid != QCoreApplication::applicationPid())
        return false;
    if (QWidget* window = QApplication::activeWindow()) {
        window->raise();
        window->activateWindow();
    }
    return true;
}

bool LiveWorkspace::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace quillmere::desktop
