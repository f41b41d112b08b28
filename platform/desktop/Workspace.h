#pragma once

#include <QIcon>
#include <QObject>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop {

enum class ActivationPolicy { regular, accessory, prohibited };

struct RunningApplication {
    std::int64_t pid = 0;
    std::string name;
    std::string bundleIdentifier;
    QIcon icon;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool active = false;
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

    // Activates this application, ignoring the others.
    void activateSelf() { activate(currentApplication().pid); }
    bool isSelfFront() const;

signals:
    // Another application (or this one) became the front application.
    void frontApplicationChanged();
};

} // namespace quillmere::desktop
