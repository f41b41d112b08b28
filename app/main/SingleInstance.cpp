#include "app/main/SingleInstance.h"

#include "app/main/InstanceMessage.h"
#include "platform/foundation/ProcessHandle.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quillmere {

namespace {

namespace fs = std::filesystem;

// How long a start looks for the socket of a copy that holds the lock but
// is still on its way to listening.
constexpr int kConnectAttempts = 40;
constexpr std::chrono::milliseconds kConnectPause{50};
constexpr std::chrono::milliseconds kLockRetry{200};

std::optional<ucred> peerCredentials(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials;
}

bool samePerson(uid_t uid)
{
    return uid == ::getuid();
}

// Whether the kernel's lock table has a flock of that process on the file
// ("1: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF").
bool holdsFileLock(pid_t pid, const struct stat& file)
{
    std::ifstream table("/proc/locks");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, device;
        pid_t holder = 0;
        if (!(fields >> number >> kind >> advisory >> access >> holder >> device) || kind != "FLOCK" || holder != pid)
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(device.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 && inode == file.st_ino
            && major == ::major(file.st_dev) && minor == ::minor(file.st_dev))
            return true;
    }
    return false;
}

std::optional<ino_t> inodeOf(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_ino;
}

} // namespace

SingleInstance::SingleInstance(fs::path folder, std::string identifier, fs::path executable, QObject* parent)
    : QObject(parent)
    , folder_(std::move(folder))
    , identifier_(std::move(identifier))
    , executable_(std::move(executable))
{
    lockRetry_.setInterval(kLockRetry);
    connect(&lockRetry_, &QTimer::timeout, this, [this] {
        if (tryLock())
            lockRetry_.stop();
    });
}

SingleInstance::~SingleInstance()
{
    release();
}

fs::path SingleInstance::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
}

fs::path SingleInstance::lockPath() const
{
    return folder_ / (identifier_ + ".lock");
}

fs::path SingleInstance::socketPath() const
{
    return folder_ / (identifier_ + ".socket");
}

bool SingleInstance::isHeld(const fs::path& folder, std::string_view identifier)
{
    const UniqueFd fd(::open((folder / (std::string(identifier) + ".lock")).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return false;
    return ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

bool SingleInstance::tryLock()
{
    if (locked_)
        return true;
    if (!lock_)
        lock_.reset(::open(lockPath().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock_ || ::flock(lock_.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    locked_ = true;
    writePid();
    return true;
}

void SingleInstance::writePid()
{
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock_.get(), 0) == 0)
        (void)!::pwrite(lock_.get(), text.data(), text.size(), 0);
}

std::optional<pid_t> SingleInstance::lockHolder() const
{
    const UniqueFd fd(::open(lockPath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    char text[32] = {};
    const ssize_t length = ::read(fd.get(), text, sizeof text - 1);
    pid_t pid = 0;
    if (length <= 0 || std::from_chars(text, text + length, pid).ec != std::errc() || pid <= 0)
        return std::nullopt;
    // The number is only believed while the kernel says that process holds
    // the lock: a stale one may belong to anyone by now.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !holdsFileLock(pid, info))
        return std::nullopt;
    return pid;
}

bool SingleInstance::listen()
{
    // Bound under a name of its own and renamed into place, so a stale
    // socket or an older copy's is replaced in one step, and Qt's clean-up
    // of the bound name never removes a newer copy's socket.
    const fs::path bound = folder_ / (identifier_ + ".socket-" + std::to_string(::getpid()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bound.native().size() >= sizeof address.sun_path)
        return false;
    std::strncpy(address.sun_path, bound.c_str(), sizeof address.sun_path - 1);
    ::unlink(bound.c_str());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd || ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(fd.get(), 16) != 0) {
        ::unlink(bound.c_str());
        return false;
    }
    auto* server = new QLocalServer(this);
    if (!server->listen(fd.get())) {
        delete server;
        ::unlink(bound.c_str());
        return false;
    }
    fd.release();
    if (::rename(bound.c_str(), socketPath().c_str()) != 0) {
        delete server;
        ::unlink(bound.c_str());
        return false;
    }
    socketInode_ = inodeOf(socketPath());
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::stopListening()
{
    if (!server_)
        return;
    // The name may belong to a newer copy by now: remove only our own.
    if (socketInode_ && inodeOf(socketPath()) == socketInode_)
        ::unlink(socketPath().c_str());
    socketInode_.reset();
    delete server_;
    server_ = nullptr;
}

void SingleInstance::release()
{
    lockRetry_.stop();
    stopListening();
    lock_.reset();
    locked_ = false;
}

void SingleInstance::accept()
{
    while (QLocalSocket* connection = server_ ? server_->nextPendingConnection() : nullptr) {
        connection->setParent(this);
        const auto credentials = peerCredentials(static_cast<int>(connection->socketDescriptor()));
        if (!credentials || !samePerson(credentials->uid)) {
            connection->abort();
            connection->deleteLater();
            continue;
        }
        connect(connection, &QLocalSocket::readyRead, this, [this, connection] { serve(connection); });
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        serve(connection);
    }
}

void SingleInstance::serve(QLocalSocket* connection)
{
    while (const auto message = InstanceMessage::read(*connection)) {
        switch (message->kind) {
        case InstanceMessage::Kind::reopen:
            emit reopenRequested();
            break;
        case InstanceMessage::Kind::open:
            emit filesOpened(message->files);
            break;
        case InstanceMessage::Kind::quit:
            emit quitRequested();
            break;
        }
    }
}

std::unique_ptr<QLocalSocket> SingleInstance::connectToRunningCopy(pid_t& peer)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(QString::fromStdString(socketPath().string()));
    if (!socket->waitForConnected(1000))
        return nullptr;
    const auto credentials = peerCredentials(static_cast<int>(socket->socketDescriptor()));
    if (!credentials || !samePerson(credentials->uid))
        return nullptr;
    peer = credentials->pid;
    return socket;
}

SingleInstance::Role SingleInstance::start(const QStringList& files)
{
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (tryLock()) {
            listen();
            return Role::primary;
        }
        // Without a lock file to hold there is nothing to coordinate with:
        // run rather than not at all.
        if (!lock_) {
            listen();
            return Role::primary;
        }
        pid_t peer = 0;
        auto connection = connectToRunningCopy(peer);
        if (!connection) {
            // The holder may be a moment from listening; or it no longer
            // answers, and then its pid in the lock file is all there is.
            const auto holder = lockHolder();
            const bool lastAttempt = attempt + 1 == kConnectAttempts;
            if (!lastAttempt || !holder) {
                QThread::msleep(static_cast<unsigned long>(kConnectPause.count()));
                continue;
            }
            peer = *holder;
        }
        auto process = ProcessHandle::open(peer);
        if (!process || processOwner(peer) != ::getuid())
            continue;
        if (processExecutable(peer) == executable_) {
            if (connection) {
                const InstanceMessage request{files.isEmpty() ? InstanceMessage::Kind::reopen : InstanceMessage::Kind::open, files};
                connection->write(request.encoded());
                connection->waitForBytesWritten(1000);
                connection->disconnectFromServer();
            }
            return Role::forwarded;
        }
        others_.add(std::move(*process), std::move(connection));
        // An older copy may still hold the lock after a newer one took the
        // socket name: it goes too.
        if (const auto holder = lockHolder(); holder && !others_.contains(*holder) && processOwner(*holder) == ::getuid()) {
            if (auto holderProcess = ProcessHandle::open(*holder); holderProcess && isHeld(folder_, identifier_))
                others_.add(std::move(*holderProcess), nullptr);
        }
        listen();
        waitForLock();
        return Role::successor;
    }
    // The lock stays held by nobody we can reach or identify: run all the
    // same, and take the lock when it comes free.
    listen();
    waitForLock();
    return Role::successor;
}

void SingleInstance::waitForLock()
{
    if (!tryLock())
        lockRetry_.start();
}

bool SingleInstance::relaunch(const QStringList& arguments)
{
    release();
    std::vector<std::string> words{executable_.string()};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The new process gets a clean signal mask and a session of its own.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int result = ::posix_spawn(&child, executable_.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result == 0)
        return true;
    if (tryLock())
        listen();
    return false;
}

} // namespace quillmere
