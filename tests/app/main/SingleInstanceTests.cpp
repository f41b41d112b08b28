#include "app/main/InstanceMessage.h"
#include "app/main/SingleInstance.h"
#include "platform/foundation/Paths.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIdentifier = "app.quillmere.Quillmere";

struct InstanceFixture {
    testing::TempDir folder;
    fs::path self = paths::executable().value();

    std::unique_ptr<SingleInstance> make(const fs::path& executable)
    {
        return std::make_unique<SingleInstance>(folder.path(), kIdentifier, executable);
    }
};

TEST(InstanceMessage, RoundTripsAndWaitsForWholeMessages)
{
    const InstanceMessage open{InstanceMessage::Kind::open, {"/tmp/a b.quillmere", "/tmp/ünï.quillmereconfig"}};
    QByteArray stream = open.encoded() + InstanceMessage{InstanceMessage::Kind::quit, {}}.encoded();
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    const auto first = InstanceMessage::read(buffer);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, InstanceMessage::Kind::open);
    EXPECT_EQ(first->files, open.files);
    const auto second = InstanceMessage::read(buffer);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, InstanceMessage::Kind::quit);
    EXPECT_FALSE(InstanceMessage::read(buffer));

    QByteArray half = open.encoded().left(10);
    QBuffer partial(&half);
    partial.open(QIODevice::ReadOnly);
    EXPECT_FALSE(InstanceMessage::read(partial));
}

TEST(SingleInstance, TheFirstStartHoldsTheLockAndAnswersOnTheSocket)
{
    InstanceFixture f;
    auto first = f.make(f.self);
    EXPECT_EQ(first->start({}), SingleInstance::Role::primary);
    EXPECT_TRUE(first->holdsLock());
    EXPECT_TRUE(first->isListening());
    EXPECT_EQ(testing::readFile(first->lockPath()), std::to_string(::getpid()) + "\n");
    EXPECT_TRUE(SingleInstance::isHeld(f.folder.path(), kIdentifier));
    EXPECT_TRUE(fs::is_socket(first->socketPath()));

    first.reset();
    EXPECT_FALSE(SingleInstance::isHeld(f.folder.path(), kIdentifier));
    EXPECT_FALSE(fs::exists(f.folder.path() / "app.quillmere.Quillmere.socket")) << "the socket goes with its copy";
}

TEST(SingleInstance, ASecondStartOfTheSameProgramHandsItsRequestOver)
{
    InstanceFixture f;
    auto first = f.make(f.self);
    ASSERT_EQ(first->start({}), SingleInstance::Role::primary);
    QSignalSpy reopened(first.get(), &SingleInstance::reopenRequested);
    QSignalSpy opened(first.get(), &SingleInstance::filesOpened);

    EXPECT_EQ(f.make(f.self)->start({}), SingleInstance::Role::forwarded);
    EXPECT_TRUE(reopened.wait(2000));

    const QStringList files{"/home/me/Shot.quillmere", "/home/me/My Settings.quillmereconfig"};
    EXPECT_EQ(f.make(f.self)->start(files), SingleInstance::Role::forwarded);
    ASSERT_TRUE(opened.wait(2000));
    EXPECT_EQ(opened.takeFirst().at(0).toStringList(), files);
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_TRUE(first->holdsLock());
}

TEST(SingleInstance, ACopyAtAnotherPathGoesOnTakesTheSocketAndThenTheLock)
{
    InstanceFixture f;
    // The older copy: "another path" than the one this process runs.
    auto older = f.make(f.self);
    ASSERT_EQ(older->start({}), SingleInstance::Role::primary);
    QSignalSpy quit(older.get(), &SingleInstance::quitRequested);

    auto newer = f.make("/opt/Quillmere.app/Contents/MacOS/Quillmere");
    EXPECT_EQ(newer->start({}), SingleInstance::Role::successor);
    EXPECT_FALSE(newer->holdsLock());
    EXPECT_TRUE(newer->isListening());
    OtherCopies others = newer->takeOtherCopies();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_TRUE(others.contains(::getpid()));

    others.askToQuit();
    EXPECT_TRUE(quit.wait(2000));
    // The older copy quits: its end leaves the newer copy's socket alone,
    // and the newer copy takes the lock within moments.
    older.reset();
    EXPECT_TRUE(fs::is_socket(newer->socketPath()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return newer->holdsLock(); }, 2000));
    EXPECT_EQ(testing::readFile(newer->lockPath()), std::to_string(::getpid()) + "\n");
}

TEST(SingleInstance, AStaleSocketNeverBlocksAStart)
{
    InstanceFixture f;
    // A crashed copy's socket: bound, never listening again.
    const fs::path path = f.folder.path() / "app.quillmere.Quillmere.socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    std::ofstream(f.folder.path() / "app.quillmere.Quillmere.lock") << "999999\n";

    auto start = f.make(f.self);
    EXPECT_EQ(start->start({}), SingleInstance::Role::primary);
    EXPECT_TRUE(start->isListening());
    QSignalSpy reopened(start.get(), &SingleInstance::reopenRequested);
    EXPECT_EQ(f.make(f.self)->start({}), SingleInstance::Role::forwarded);
    EXPECT_TRUE(reopened.wait(2000));
}

TEST(SingleInstance, ALockHolderWithoutASocketIsFoundThroughItsPid)
{
    InstanceFixture f;
    // A copy of this program holds the lock but does not answer.
    const UniqueFd lock(::open((f.folder.path() / "app.quillmere.Quillmere.lock").c_str(), O_RDWR | O_CREAT, 0600));
    ASSERT_EQ(::flock(lock.get(), LOCK_EX), 0);
    const std::string pid = std::to_string(::getpid()) + "\n";
    ASSERT_EQ(::write(lock.get(), pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));

    EXPECT_EQ(f.make(f.self)->start({}), SingleInstance::Role::forwarded) << "one copy runs: no second one";

    auto other = f.make("/opt/Other.app/Contents/MacOS/Quillmere");
    EXPECT_EQ(other->start({}), SingleInstance::Role::successor);
    EXPECT_EQ(other->takeOtherCopies().size(), 1u);
    other.reset();

    // A number the lock's holder did not write names someone else: that
    // process is never asked to quit, let alone ended.
    QProcess bystander;
    bystander.start("sleep", {"30"});
    ASSERT_TRUE(bystander.waitForStarted());
    const std::string stale = std::to_string(bystander.processId()) + "\n";
    ASSERT_EQ(::pwrite(lock.get(), stale.data(), stale.size(), 0), static_cast<ssize_t>(stale.size()));
    auto third = f.make("/opt/Third.app/Contents/MacOS/Quillmere");
    EXPECT_EQ(third->start({}), SingleInstance::Role::successor);
    EXPECT_TRUE(third->takeOtherCopies().empty());
    EXPECT_EQ(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();
}

TEST(SingleInstance, ItListensOnlyToItsOwnUser)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    InstanceFixture f;
    fs::permissions(f.folder.path(), fs::perms::all);
    auto running = f.make(f.self);
    ASSERT_EQ(running->start({}), SingleInstance::Role::primary);
    fs::permissions(running->socketPath(), fs::perms::all);
    QSignalSpy quit(running.get(), &SingleInstance::quitRequested);

    const QByteArray message = InstanceMessage{InstanceMessage::Kind::quit, {}}.encoded();
    const std::string path = running->socketPath().string();
    const pid_t child = ::fork();
    if (child == 0) {
        // Another account connects and asks the app to quit.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        const bool sent = ::write(fd, message.data(), static_cast<std::size_t>(message.size())) == message.size();
        ::_exit(sent ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other account reached the socket";
    EXPECT_FALSE(quit.wait(500));

    OtherCopies sameUser;
    sameUser.add(*ProcessHandle::open(::getpid()), [&] {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(QString::fromStdString(path));
        socket->waitForConnected(1000);
        return socket;
    }());
    sameUser.askToQuit();
    EXPECT_TRUE(quit.wait(2000));
}

TEST(SingleInstance, RelaunchHandsLockAndSocketOverOrTakesThemBack)
{
    InstanceFixture f;
    auto failing = f.make("/nonexistent/Quillmere");
    ASSERT_EQ(failing->start({}), SingleInstance::Role::primary);
    EXPECT_FALSE(failing->relaunch({"--flag"}));
    EXPECT_TRUE(failing->holdsLock());
    EXPECT_TRUE(failing->isListening());
    failing.reset();

    // The new process finds both free: here it reports what it sees.
    const fs::path report = f.folder.path() / "report";
    const fs::path script = f.folder.path() / "relaunched.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "flock --nonblock " << (f.folder.path() / "app.quillmere.Quillmere.lock").string()
                          << " true && echo lock-free > " << report.string() << "\n"
                          << "echo \"$1\" >> " << report.string() << "\n";
    fs::permissions(script, fs::perms::owner_all);
    auto relaunching = f.make(script);
    ASSERT_EQ(relaunching->start({}), SingleInstance::Role::primary);
    EXPECT_TRUE(relaunching->relaunch({"--after-permission"}));
    EXPECT_FALSE(relaunching->holdsLock());
    EXPECT_FALSE(relaunching->isListening());
    EXPECT_TRUE(QTest::qWaitFor([&] { return testing::readFile(report).find("--after") != std::string::npos; }, 5000));
    EXPECT_EQ(testing::readFile(report), "lock-free\n--after-permission\n");
}

} // namespace
} // namespace quillmere
