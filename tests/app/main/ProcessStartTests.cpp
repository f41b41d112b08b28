// The built program, started as a user starts it: headless (no display),
// in a private home, with its own runtime folder.
#include "app/main/SingleInstance.h"
#include "core/support/Sqlite.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIdentifier = "app.quillmere.Quillmere";
constexpr const char* kLockName = "app.quillmere.Quillmere.lock";
constexpr const char* kSocketName = "app.quillmere.Quillmere.socket";

const fs::path kBuiltProgram = fs::path(QUILLMERE_BUNDLE_DIR) / "Contents/MacOS/Quillmere";

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// One account's folders, shared by the copies a test starts.
struct Account {
    testing::TempDir root;
    fs::path data = root.path() / "home/.local/share";
    fs::path runtime = root.path() / "runtime";

    Account()
    {
        fs::create_directories(data);
        fs::create_directories(root.path() / "home/.config");
        fs::create_directories(root.path() / "tmp");
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }

    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        const auto set = [&](const char* name, const fs::path& path) { environment.insert(name, QString::fromStdString(path.string())); };
        set("HOME", root.path() / "home");
        set("XDG_CONFIG_HOME", root.path() / "home/.config");
        set("XDG_DATA_HOME", data);
        set("XDG_RUNTIME_DIR", runtime);
        set("TMPDIR", root.path() / "tmp");
        return environment;
    }

    // The pid in the instance lock while some process holds it.
    std::optional<qint64> lockHolder() const
    {
        if (!SingleInstance::isHeld(runtime, kIdentifier))
            return std::nullopt;
        const std::string text = testing::readFile(runtime / kLockName);
        return text.empty() ? std::nullopt : std::optional<qint64>(std::stoll(text));
    }
};

class RunningApp {
public:
    RunningApp(const Account& account, const fs::path& program = kBuiltProgram, const QStringList& arguments = {})
        : RunningApp(account.environment(), program, arguments)
    {
    }
    RunningApp(const QProcessEnvironment& environment, const fs::path& program = kBuiltProgram,
               const QStringList& arguments = {})
    {
        process_.setProcessEnvironment(environment);
        process_.start(QString::fromStdString(program.string()), arguments);
        process_.waitForStarted();
    }
    ~RunningApp()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    QProcess& process() { return process_; }
    qint64 pid() const { return process_.processId(); }
    void signal(int number)
    {
        // A pid of 0 once it has ended would signal this test's whole group.
        if (const auto pid = static_cast<pid_t>(process_.processId()); pid > 0)
            ::kill(pid, number);
    }
    bool finish(int timeoutMs = 5000)
    {
        // Qt's wait answers false for a process already seen to end.
        return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
    }
    QString errors()
    {
        errors_ += process_.readAllStandardError();
        return QString::fromUtf8(errors_);
    }

private:
    QProcess process_;
    QByteArray errors_;
};

// Waits until the app has opened its history and holds the lock.
bool launched(const Account& account, const RunningApp& app)
{
    return QTest::qWaitFor([&] {
        return fs::exists(account.data / "Quillmere" / "History.sqlite") && account.lockHolder() == app.pid();
    }, 10000);
}

// What a history closed on the way out leaves: no log beside it, and a
// database that checks out.
void expectClosedCleanly(const fs::path& folder)
{
    EXPECT_FALSE(fs::exists(folder / "History.sqlite-wal")) << "the store was closed";
    sqlite::Connection database(folder / "History.sqlite", SQLITE_OPEN_READONLY);
    sqlite::Statement check;
    database.prepare("PRAGMA integrity_check", check);
    ASSERT_EQ(check.step(), SQLITE_ROW);
    EXPECT_EQ(check.columnText(0), "ok");
}

TEST(ProcessStart, AFreshHeadlessStartKeepsItsDataPrivateAndEndsCleanlyOnSigterm)
{
    Account account;
    RunningApp app(account);
    ASSERT_TRUE(launched(account, app)) << app.errors().toStdString();
    const fs::path folder = account.data / "Quillmere";
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "Payloads"), 0700u);
    EXPECT_EQ(modeOf(folder / "History.sqlite"), 0600u);

    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
    expectClosedCleanly(folder);
    EXPECT_FALSE(account.lockHolder());
    EXPECT_FALSE(fs::exists(account.runtime / kSocketName));
}

TEST(ProcessStart, ASecondStartHandsOverAndExitsAtOnce)
{
    Account account;
    RunningApp first(account);
    ASSERT_TRUE(launched(account, first));
    QElapsedTimer clock;
    clock.start();
    RunningApp second(account);
    ASSERT_TRUE(second.finish());
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(first.process().state(), QProcess::Running);
    EXPECT_EQ(account.lockHolder(), first.pid());
}

// A second copy of the whole bundle, at another path.
fs::path copyOfTheBundle(const Account& account)
{
    const fs::path copy = account.root.path() / "Elsewhere" / "Quillmere.app";
    fs::create_directories(copy.parent_path());
    fs::copy(QUILLMERE_BUNDLE_DIR, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    return copy / "Contents/MacOS/Quillmere";
}

TEST(ProcessStart, ACopyAtAnotherPathMakesTheOlderOneQuit)
{
    Account account;
    const fs::path other = copyOfTheBundle(account);
    RunningApp older(account);
    ASSERT_TRUE(launched(account, older));

    RunningApp newer(account, other);
    ASSERT_TRUE(older.finish(5000)) << "the older copy quits when asked";
    EXPECT_EQ(older.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(older.process().exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return account.lockHolder() == newer.pid(); }, 3000));
    // Standard error is only read while events run, so wait for the line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return newer.errors().contains("Asking 1 other copy/copies of Quillmere to quit"); }, 3000))
        << newer.errors().toStdString();

    // The newer copy is now the one a start of its program reaches.
    RunningApp again(account, other);
    ASSERT_TRUE(again.finish());
    EXPECT_EQ(again.process().exitCode(), 0);
    EXPECT_EQ(newer.process().state(), QProcess::Running);
}

TEST(ProcessStart, AStoppedOlderCopyIsEndedAfterThreeSeconds)
{
    Account account;
    const fs::path other = copyOfTheBundle(account);
    RunningApp older(account);
    ASSERT_TRUE(launched(account, older));
    older.signal(SIGSTOP);

    QElapsedTimer clock;
    clock.start();
    RunningApp newer(account, other);
    ASSERT_TRUE(older.finish(8000));
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_EQ(older.process().exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return account.lockHolder() == newer.pid(); }, 3000));
    EXPECT_EQ(newer.process().state(), QProcess::Running);
}

TEST(ProcessStart, AMoveAsksForNothingAndTheStartGoesOn)
{
    Account account;
    fs::create_directories(account.data / "Marlind" / "Payloads");
    std::ofstream(account.data / "Marlind" / "notes.txt") << "earlier";
    RunningApp app(account);
    // Permissions belong to the session here: nothing waits for the user after the move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(account.data / "Quillmere" / "History.sqlite"); }, 10000))
        << app.errors().toStdString();
    EXPECT_TRUE(fs::exists(account.data / "Quillmere" / "notes.txt"));
    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process().exitCode(), 0);
}

TEST(ProcessStart, AFailedMoveIsLoggedWithItsCodeAndEndsWithStatusOne)
{
    Account account;
    fs::create_directories(account.data / "Marlind");
    fs::create_directories(account.data / "Quillmere");
    std::ofstream(account.data / "Quillmere" / "mine.txt") << "not a history";
    RunningApp app(account);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.errors().contains("Migration failed (code 3)"); }, 10000)) << app.errors().toStdString();
    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process().exitCode(), 1);
    EXPECT_TRUE(fs::exists(account.data / "Marlind"));
    EXPECT_FALSE(fs::exists(account.data / "Quillmere" / "History.sqlite"));
}

TEST(ProcessStart, ALostDisplayEndsTheAppAsCleanlyAsBeingAskedTo)
{
    struct Case {
        const char* what;
        bool askedToEnd;
    };
    for (const Case& c : {Case{"then asked to end", true}, Case{"and nothing else", false}}) {
        SCOPED_TRACE(c.what);
        Account account;
        testing::XServer server;
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        QProcessEnvironment environment = account.environment();
        environment.insert("DISPLAY", server.display());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        RunningApp app(environment);
        ASSERT_TRUE(launched(account, app)) << app.errors().toStdString();
        QTest::qWait(500); // the hot keys are in place

        server.kill();
        if (c.askedToEnd) {
            QTest::qWait(300);
            app.signal(SIGTERM);
        }
        ASSERT_TRUE(app.finish(3000)) << "still running 3 s on; " << app.errors().toStdString();
        EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process().exitCode(), 0) << app.errors().toStdString();
        EXPECT_FALSE(account.lockHolder());
        EXPECT_FALSE(fs::exists(account.runtime / kSocketName));
        expectClosedCleanly(account.data / "Quillmere");
    }
}

// The folders under the data folder and their modes.
std::map<std::string, mode_t> foldersIn(const fs::path& folder)
{
    std::map<std::string, mode_t> found;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_directory() && !entry->is_symlink())
            found.emplace(fs::relative(entry->path(), folder).string(), modeOf(entry->path()));
    return found;
}

TEST(ProcessStart, TheSelfTestRunsInAnyShellAndReportsEveryLine)
{
    Account account;
    const fs::path base = account.root.path() / "base";
    struct Case {
        QStringList arguments;
        QString firstLines; // after the banner
        QString lastLine = "ALL CHECKS PASSED";
        int status = 0;
    };
    const QString banner = "Quillmere self-test → " + QString::fromStdString((base / "quillmere-self-test").string()) + "\n";
    const std::vector<Case> cases{
        {{"--self-test", QString::fromStdString(base.string())}, "PASS  test picture is 1200×700\n"},
        {{"--self-test", QString::fromStdString(base.string()), "--feedback-only"},
         "PASS  Feedback defaults to diagnostics and requires a message\n"},
        // No pages there: each language says so.
        {{"--self-test", QString::fromStdString(base.string()), "--shots", "/nonexistent/out"},
         "FAIL  en-US: pages to open (run content first)\n", "4 CHECK(S) FAILED", 1},
    };
    // Whatever the runs make in the app's data folder is private while it is
    // there, and gone when they end.
    const fs::path data = account.data / "Quillmere";
    std::map<std::string, mode_t> seen;
    for (const Case& c : cases) {
        RunningApp run(account, kBuiltProgram, c.arguments);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (fs::exists(data)) {
                seen.emplace(".", modeOf(data));
                seen.merge(foldersIn(data));
            }
            return run.process().state() == QProcess::NotRunning;
        }, 90000));
        EXPECT_EQ(run.process().exitCode(), c.status);
        const QString output = QString::fromUtf8(run.process().readAllStandardOutput());
        EXPECT_TRUE(output.startsWith(banner + c.firstLines)) << output.toStdString();
        EXPECT_TRUE(output.endsWith("\n" + c.lastLine + "\n")) << output.toStdString();
        EXPECT_FALSE(fs::exists(data)) << "left behind: " << foldersIn(data).size() << " folder(s)";
    }
    EXPECT_TRUE(seen.contains("Watermarks")) << "the runs store logos there";
    for (const auto& [folder, mode] : seen)
        EXPECT_EQ(mode, 0700u) << folder;
    EXPECT_FALSE(account.lockHolder()) << "a self-test run never becomes the running copy";

    // And the app starts after it as after any other program.
    RunningApp app(account);
    ASSERT_TRUE(launched(account, app)) << app.errors().toStdString();
    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process().exitCode(), 0);
}

TEST(ProcessStart, FilesAnEarlierRunLeftWithoutAHistoryStayAndTheOpenFolderIsClosed)
{
    Account account;
    const fs::path folder = account.data / "Quillmere";
    fs::create_directories(folder / "Watermarks");
    std::ofstream(folder / "Watermarks" / "logo-kept.png") << "a logo";
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    RunningApp app(account);
    ASSERT_TRUE(launched(account, app)) << app.errors().toStdString();
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(testing::readFile(folder / "Watermarks" / "logo-kept.png"), "a logo");
    app.signal(SIGTERM);
    ASSERT_TRUE(app.finish());
    EXPECT_EQ(app.process().exitCode(), 0);
}

} // namespace
} // namespace quillmere
