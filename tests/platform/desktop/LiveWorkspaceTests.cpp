#include "platform/desktop/Backend.h"
#include "platform/desktop/WindowTraits.h"
#include "platform/desktop/Workspace.h"
#include "tests/platform/desktop/LiveTools.h"
#include "tests/support/LiveX.h"
#include "tests/support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

// The live workspace under openbox with real applications: xterm (which
// names its process and has a desktop entry) and xmessage (which does
// neither), a private session bus for revealing files, and xdg-open for
// mail links.

namespace quillmere::desktop {
namespace {

std::optional<RunningApplication> front()
{
    return Workspace::shared().frontmostApplication();
}

bool frontIs(std::int64_t pid)
{
    const auto app = front();
    return app && app->pid == pid;
}

TEST(LiveWorkspaceChild, FollowsTheFrontApplicationAmongRealClients)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    Workspace& workspace = Workspace::shared();
    QSignalSpy changes(&workspace, &Workspace::frontApplicationChanged);

    QProcess xterm;
    xterm.start("xterm", {"-geometry", "60x10+40+40"});
    ASSERT_TRUE(xterm.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontIs(xterm.processId()); }, 10000));
    // Named by its desktop entry, found through StartupWMClass.
    EXPECT_EQ(front()->bundleIdentifier, "debian-xterm");
    EXPECT_EQ(front()->name, "XTerm");
    EXPECT_FALSE(front()->icon.isNull());
    EXPECT_TRUE(front()->active);
    EXPECT_EQ(changes.count(), 1);

    // xmessage sets no _NET_WM_PID: its process comes from the X server.
    QProcess xmessage;
    xmessage.start("xmessage", {"-geometry", "+400+300", "Quillmere test message"});
    ASSERT_TRUE(xmessage.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontIs(xmessage.processId()); }, 10000));
    EXPECT_EQ(front()->bundleIdentifier, "Xmessage");
    EXPECT_EQ(front()->name, "Xmessage");
    EXPECT_EQ(changes.count(), 2);

    const auto running = workspace.runningApplications();
    ASSERT_FALSE(running.empty());
    EXPECT_EQ(running.front().pid, QCoreApplication::applicationPid());
    const auto listed = [&](std::int64_t pid) {
        return std::count_if(running.begin(), running.end(), [&](const RunningApplication& app) { return app.pid == pid; });
    };
    EXPECT_EQ(listed(xterm.processId()), 1);
    EXPECT_EQ(listed(xmessage.processId()), 1);

    // Activating brings xterm back, with one notice.
    ASSERT_TRUE(workspace.activate(xterm.processId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontIs(xterm.processId()); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(workspace.activate(999999));

    // Our own window is front like any other; our non-activating panel
    // never takes the front from the user's application.
    QWidget window;
    window.setWindowTitle("Quillmere window");
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(workspace.activateWindow(&window, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.isSelfFront(); }, 5000));
    EXPECT_EQ(changes.count(), 4);
    window.hide();
    ASSERT_TRUE(workspace.activate(xterm.processId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frontIs(xterm.processId()); }, 5000));
    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    markNonActivating(&panel);
    panel.resize(200, 60);
    panel.show();
    ASSERT_TRUE(testing::xdotool({"windowactivate", QString::number(panel.winId())}));
    QTest::qWait(300);
    EXPECT_TRUE(frontIs(xterm.processId()));
    EXPECT_EQ(changes.count(), 5);

    xmessage.kill();
    xterm.kill();
    xmessage.waitForFinished();
    xterm.waitForFinished();
}

// Hidden and summoned again at once, as a panel is when a paste closes it
// and its hot key comes straight after: X hands it the focus back before
// Qt has let go of it, and the window must still become the active one
// with its field taking the keys.
TEST(LiveWorkspaceChild, AWindowShownAgainRightAfterHidingBecomesActive)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    Workspace& workspace = Workspace::shared();
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setWindowTitle("Quillmere panel");
    window.resize(240, 80);
    QLineEdit field(&window);
    for (int round = 0; round < 2; ++round) {
        window.show();
        ASSERT_TRUE(workspace.activateWindow(&window, 0));
        field.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow() && field.hasFocus(); }, 5000))
            << "round " << round;
        window.hide();
    }
}

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    std::vector<QStringList> shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown.push_back(uris); }
};

// Catches the file addresses the app opens, while it lives.
class FolderCatcher : public QObject {
    Q_OBJECT
public:
    FolderCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler("file"); }

    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST(LiveWorkspaceChild, RevealsThroughTheFileManagerElseOpensTheFolder)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const testing::TempDir folder;
    const QString a = QString::fromStdString((folder.path() / "a picture.png").string());
    const QString b = QString::fromStdString((folder.path() / "b.txt").string());
    std::ofstream(a.toStdString()) << "a";
    std::ofstream(b.toStdString()) << "b";
    FolderCatcher catcher;

    // A file manager on the session bus, as another client of it.
    QDBusConnection peer = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "file-manager");
    ASSERT_TRUE(peer.isConnected());
    FakeFileManager manager;
    ASSERT_TRUE(peer.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(peer.registerService("org.freedesktop.FileManager1"));

    Workspace::shared().reveal({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.shown.size() == 1; }, 5000));
    EXPECT_EQ(manager.shown[0], (QStringList{QUrl::fromLocalFile(a).toString(QUrl::FullyEncoded),
                                             QUrl::fromLocalFile(b).toString(QUrl::FullyEncoded)}));
    EXPECT_TRUE(catcher.opened.empty());

    // None on the bus: the folder opens instead.
    peer.unregisterService("org.freedesktop.FileManager1");
    QDBusConnection::disconnectFromBus("file-manager");
    Workspace::shared().reveal({QUrl::fromLocalFile(a)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.opened.size() == 1; }, 5000));
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(QString::fromStdString(folder.path().string())));
}

TEST(LiveWorkspaceChild, AMailLinkCountsAsOpenedOnlyWhenItsOpenerSucceeded)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    // Our own xdg-open first in the path: it notes its argument, takes its
    // time and exits with the status the test chooses.
    const testing::TempDir bin;
    const std::string log = (bin.path() / "opened").string();
    const auto writeOpener = [&](int status) {
        const std::string script = (bin.path() / "xdg-open").string();
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << log << "'\nsleep 0.5\nexit " << status << "\n";
        QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const testing::ScopedEnv path("PATH", (bin.path().string() + ":" + qgetenv("PATH").toStdString()).c_str());
    Workspace& workspace = Workspace::shared();
    const QUrl mail("mailto:help@example.com?subject=Quillmere%20Feedback&body=a%26b");

    for (const auto& [status, expected] : {std::pair{0, true}, std::pair{3, false}}) {
        writeOpener(status);
        std::optional<bool> answer;
        QElapsedTimer timer;
        timer.start();
        workspace.open(mail, [&](bool opened) { answer = opened; });
        EXPECT_LT(timer.elapsed(), 200) << "opening waits for nothing";
        EXPECT_FALSE(answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        EXPECT_EQ(*answer, expected) << "exit status " << status;
        std::ifstream opened(log);
        std::string argument;
        std::getline(opened, argument);
        EXPECT_EQ(argument, mail.toString(QUrl::FullyEncoded).toStdString());
    }

    // The platform's settings pages have no counterpart: nothing opens.
    EXPECT_FALSE(workspace.open(QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility")));
}

TEST(LiveWorkspace, FollowsRealClientsUnderOpenbox)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_TRUE(testing::programsInstalled({"xterm", "xmessage", "xdotool", "openbox", "dbus-daemon"}));
    const testing::XServer server(testing::XServer::Options{{1280, 800}, true});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();

    // A session bus of the test's own.
    const testing::SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";

    const testing::ChildRun child = testing::runLiveChild(server, "LiveWorkspaceChild.*", 90000, bus.environment());
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop

#include "LiveWorkspaceTests.moc"
