#include "app/base/Preferences.h"
#include "app/menubar/MenuBarItems.h"
#include "app/menubar/MenuBarManager.h"
#include "platform/desktop/Backend.h"
#include "tests/app/base/ShellFixture.h"
#include "tests/support/LiveX.h"
#include "tests/support/NotifierWatcher.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

// Bringing out another program's tray item on a real X server with a window
// manager: the program has a window, and its item, like many, shows that
// window on a press or hides it when it shows. Summoning brings the window
// forward and leaves the item alone; only a program without a window on
// screen gets its item pressed, once.

namespace quillmere {
namespace {

constexpr const char* peerFlag = "QUILLMERE_TRAY_PEER";
constexpr const char* peerTest = "LiveTrayPeer.WindowAndItem";
constexpr const char* peerTitle = "Tray peer";

// The peer's tray item.
class PeerItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(bool ItemIsMenu READ isMenu)
public:
    explicit PeerItem(QWidget& window) : window_(window) {}
    QString title() const { return QString::fromLatin1(peerTitle); }
    bool isMenu() const { return false; }

public slots:
    void Activate(int, int)
    {
        std::printf("PRESSED %d\n", ++presses_);
        std::fflush(stdout);
        if (window_.isVisible() && !window_.isMinimized()) {
            window_.hide();
            return;
        }
        window_.showNormal();
        window_.raise();
        window_.activateWindow();
    }
    void ContextMenu(int, int) {}

private:
    QWidget& window_;
    int presses_ = 0;
};


// The other program, run as this test program: a window and a tray item,
// told on standard input to minimise or hide its window, and saying how its
// window stands when asked.
TEST(LiveTrayPeer, WindowAndItem)
{
    if (!qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP() << "the tray program another live test starts";
    QWidget window;
    window.setWindowTitle(QString::fromLatin1(peerTitle));
    window.resize(400, 300);
    PeerItem item(window);
    testing::NotifierWatcher watcher;
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerObject("/StatusNotifierItem", &item, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerObject("/StatusNotifierWatcher", &watcher, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));
    watcher.registered = {bus.baseService()};

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t size = ::read(STDIN_FILENO, bytes, sizeof bytes);
        pending += QByteArray(bytes, size > 0 ? int(size) : 0);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "minimize")
                window.showMinimized();
            else if (command == "hide")
                window.hide();
            else if (command == "state")
                std::printf("STATE %s %s\n", window.isVisible() && !window.isMinimized() ? "shown" : "gone",
                            window.isActiveWindow() ? "active" : "inactive");
        }
        std::fflush(stdout);
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::printf("READY\n");
    std::fflush(stdout);
    QTest::qWaitFor([] { return false; }, 120000);
}

// The peer, started and followed.
class TrayPeer {
public:
    ~TrayPeer()
    {
        process_.kill();
        process_.waitForFinished(3000);
    }

    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(peerFlag, "1");
        environment.remove("QUILLMERE_LIVE_CHILD");
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + peerTest});
        return process_.waitForStarted(5000) && QTest::qWaitFor([&] { return read(), output_.contains("READY\n"); }, 10000);
    }
    qint64 pid() const { return process_.processId(); }

    void tell(const QByteArray& command)
    {
        process_.write(command + "\n");
        process_.waitForBytesWritten(1000);
    }
    // "shown active", "gone inactive", …; empty when it does not answer.
    std::string state()
    {
        const qsizetype from = output_.size();
        tell("state");
        QByteArray answer;
        QTest::qWaitFor([&] {
            read();
            const qsizetype at = output_.indexOf("STATE ", from);
            const qsizetype end = at < 0 ? -1 : output_.indexOf('\n', at);
            if (end < 0)
                return false;
            answer = output_.mid(at + 6, end - at - 6);
            return true;
        }, 3000);
        return answer.toStdString();
    }
    int presses()
    {
        read();
        return int(output_.count("PRESSED "));
    }

private:
    void read() { output_ += process_.readAllStandardOutput(); }

    QProcess process_;
    QByteArray output_;
};

class LiveMenuBarOpeningChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUILLMERE_LIVE_CHILD_ONLY();
        ASSERT_EQ(desktop::backend(), desktop::Backend::live);
        prefs.setMenuBarManagerEnabled(true);
        manager = std::make_unique<MenuBarManager>(&prefs);
        ASSERT_TRUE(peer.start()) << "the tray program did not show";
    }

    // The peer's item as the menu bar reads it now.
    std::optional<MenuBarLayout::Item> peerItem()
    {
        std::optional<MenuBarLayout::Item> found;
        QTest::qWaitFor([&] {
            for (const auto& item : MenuBarItems::all())
                if (item.title == std::optional<std::string>(peerTitle))
                    found = item;
            return found.has_value();
        }, 5000);
        return found;
    }

    testing::ShellFixture shell;
    Preferences& prefs = shell.start();
    std::unique_ptr<MenuBarManager> manager;
    TrayPeer peer;
};

TEST_F(LiveMenuBarOpeningChild, SummoningAMinimisedProgramRaisesItsWindowWithoutPressingItsItem)
{
    peer.tell("minimize");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state().starts_with("gone"); }, 5000)) << peer.state();
    const auto item = peerItem();
    ASSERT_TRUE(item) << "the peer's tray item is not listed";
    const auto owner = MenuBarManager::windowedApp(*item);
    ASSERT_TRUE(owner) << "the peer is not known as a program with windows";
    EXPECT_EQ(owner->pid, peer.pid());

    manager->summon(*item, false, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == "shown active"; }, 5000)) << "the window did not come forward";
    // Past the half second after which a program without a window gets its item pressed.
    QTest::qWait(1500);
    EXPECT_EQ(peer.presses(), 0) << "the item was pressed as well";
    EXPECT_EQ(peer.state(), "shown active");
}

TEST_F(LiveMenuBarOpeningChild, SummoningAProgramWithNoWindowOnScreenPressesItsItemOnce)
{
    peer.tell("hide");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.state().starts_with("gone"); }, 5000)) << peer.state();
    const auto item = peerItem();
    ASSERT_TRUE(item);

    manager->summon(*item, false, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.presses() == 1; }, 5000)) << "the item was not pressed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer.state() == "shown active"; }, 5000)) << peer.state();
    QTest::qWait(1000);
    EXPECT_EQ(peer.presses(), 1);
}

TEST(LiveMenuBarOpening, SummonsTrayProgramsUnderXvfbWithAWindowManager)
{
    if (testing::isLiveChild() || qEnvironmentVariableIsSet(peerFlag))
        GTEST_SKIP();
    for (const char* program : {"openbox", "dbus-daemon"})
        ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is missing (scripts/setup.sh installs it)";
    // A session bus of the test's own.
    const testing::SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const testing::XServer server({QSize(1440, 900), true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = testing::runLiveChild(server, "LiveMenuBarOpeningChild.*", 110000, bus.environment());
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

#include "LiveMenuBarOpeningTests.moc"
