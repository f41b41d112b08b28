#include "platform/desktop/Sharing.h"

#include "platform/desktop/Backend.h"

#include <QCoreApplication>
#include <QFile>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

namespace quillmere::desktop::sharing {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

void fallBack(Service service, const QString& path)
{
    if (service == Service::openWith)
        QProcess::startDetached(QStringLiteral("xdg-open"), {path});
    else
        QProcess::startDetached(QStringLiteral("xdg-email"), {QStringLiteral("--attach"), path});
}

// The portal reads the file through a descriptor we opened, so it never
// follows a name that changed meanwhile.
QDBusMessage portalCall(Service service, int fd)
{
    const QDBusUnixFileDescriptor descriptor(fd);
    if (service == Service::openWith) {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
            QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenFile"));
        call << QString() << QVariant::fromValue(descriptor) << QVariantMap{{QStringLiteral("ask"), true}};
        return call;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
        QStringLiteral("org.freedesktop.portal.Email"), QStringLiteral("ComposeEmail"));
    qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();
    QVariantMap options;
    options.insert(QStringLiteral("attachment_fds"), QVariant::fromValue(QList<QDBusUnixFileDescriptor>{descriptor}));
    call << QString() << options;
    return call;
}

} // namespace

std::vector<Request>& simRequests()
{
    static std::vector<Request> requests;
    return requests;
}

void share(Service service, const QUrl& file)
{
    if (backend() == Backend::sim) {
        simRequests().push_back({service, file});
        return;
    }
    if (!file.isLocalFile())
        return;
    const QString path = file.toLocalFile();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const int fd = bus.isConnected() ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        fallBack(service, path);
        return;
    }
    QDBusMessage call = portalCall(service, fd);
    ::close(fd); // the message holds its own duplicate
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [service, path](QDBusPendingCallWatcher* done) {
        if (done->isError())
            fallBack(service, path);
        done->deleteLater();
    });
}

} // namespace quillmere::desktop::sharing
