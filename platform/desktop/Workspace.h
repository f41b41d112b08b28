#pragma once

#include <QIcon>
#include <QObject>
#include <QUrl>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quillmere::desktop {

enum class ActivationPolicy { regular, accessory, prohibited };

struct RunningApplication {
    std::int64_t pid = 0;
    std::string name;
    std::string bundleIdentifier;
    QIcon icon;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool active = false;
    // Where the application lives: its bundle, or on Linux its executable;
    // empty when unknown.
    std::string bundlePath;
};

// The running applications, the front one, activating and opening.
class Workspace : public QObject {
    Q_OBJECT
public:
    static Workspace& shared();

    virtual std::vector<RunningApplication> runningApplications() const = 0;
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // This process as a running application.
    virtual RunningApplication currentApplication() const = 0;
    // Makes the application front; false when there is no such application.
    virtual bool activate(std::int64_t pid) = 0;
    // Opens a web address, a settings page or a file with its application.
    virtual bool open(const QUrl& url) = 0;
    // Starts the first of these programs that is installed (names found on
    // the search path), without waiting for it; false when none started.
    virtual bool launch(const std::vector<QString>& programs);
    // Starts a new instance of this app with the arguments this one got,
    // without waiting for it; false when it could not be started.
    virtual bool relaunch();
    // Opens without waiting and tells later, on the calling thread, whether
    // a program took the address: a mail link counts as opened only once
    // its opener succeeded.
    virtual void open(const QUrl& url, std::function<void(bool opened)> finished) = 0;
    // Shows the files, selected, in the file manager.
    virtual void reveal(const std::vector<QUrl>& files) = 0;
    // Makes one of this app's windows the active one, as asked by the input
    // event of that time (a hot key's press time; 0 for now).
    virtual bool activateWindow(QWidget* window, std::uint32_t eventTime) = 0;

    // The identifier of the application a desktop entry file describes, as
    // the front application is recorded; none for a file that describes no
    // application.
    static std::optional<std::string> applicationIdentifier(const std::filesystem::path& entryFile);
    // Where the installed application with that identifier lives (its
    // desktop entry file on Linux); none when none is installed. Asked
    // afresh at every call.
    virtual std::optional<QString> applicationPath(const std::string& identifier) const;
    // The icon and the name the desktop shows for a file or an application,
    // a desktop entry showing its own Icon and Name.
    virtual QIcon iconForFile(const QString& path) const;
    virtual QString displayName(const QString& path) const;

    // Activates this application, ignoring the others.
    void activateSelf() { activate(currentApplication().pid); }
    bool isSelfFront() const;
    // The application a panel that takes the keyboard hands it back to:
    // the one in front, or `kept` while this app is in front.
    std::optional<RunningApplication> frontOtherThanSelf(const std::optional<RunningApplication>& kept) const;

signals:
    // Another application (or this one) became the front application.
    void frontApplicationChanged();
};

} // namespace quillmere::desktop
