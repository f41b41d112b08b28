#pragma once

#include "app/main/OtherCopies.h"
#include "platform/foundation/UniqueFd.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace quillmere {

// One running copy per user, coordinated in the runtime folder: the copy
// that runs holds "<identifier>.lock" (its pid inside) for its whole life
// and answers on "<identifier>.socket".
//
// A start of the same program hands its request (reopen, or the files it
// was given) to the running copy and ends. A start of a copy at another
// path goes on: it takes the socket name at once, so later starts reach
// it, collects the older copies for quitOtherCopies(), and takes the lock
// as soon as they are gone. Only a peer of the same user is listened to.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,   // nothing else runs: lock and socket are ours
        forwarded, // the same program runs and has the request: end now
        successor, // an older copy at another path runs: go on and replace it
    };

    SingleInstance(std::filesystem::path folder, std::string identifier, std::filesystem::path executable,
                   QObject* parent = nullptr);
    ~SingleInstance() override;

    // Where the lock and the socket live: the user's runtime folder.
    static std::filesystem::path runtimeFolder();
    // Whether some process holds the instance lock of that identifier.
    static bool isHeld(const std::filesystem::path& folder, std::string_view identifier);

    // Files empty asks the running copy to reopen; else to open them
    // (given as absolute paths).
    Role start(const QStringList& files);

    bool holdsLock() const { return locked_; }
    bool isListening() const;
    // The older copies found by start(); empty afterwards.
    OtherCopies takeOtherCopies() { return std::move(others_); }

    // Starts the program anew with the arguments, handing it the lock and
    // the socket just before; takes both back and answers false when it
    // could not be started. The caller then quits.
    bool relaunch(const QStringList& arguments);

    std::filesystem::path lockPath() const;
    std::filesystem::path socketPath() const;

signals:
    void reopenRequested();
    void filesOpened(const QStringList& files);
    void quitRequested();

private:
    bool tryLock();
    void writePid();
    bool listen();
    void stopListening();
    void release();
    void accept();
    void serve(QLocalSocket* connection);
    std::optional<pid_t> lockHolder() const;
    std::unique_ptr<QLocalSocket> connectToRunningCopy(pid_t& peer);
    void waitForLock();

    std::filesystem::path folder_;
    std::string identifier_;
    std::filesystem::path executable_;
    UniqueFd lock_;
    bool locked_ = false;
    QLocalServer* server_ = nullptr;
    std::optional<ino_t> socketInode_;
    OtherCopies others_;
    QTimer lockRetry_;
};

} // namespace quillmere
