#include "app/menubar/MenuBarItems.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/DockedTrayIcons.h"
#include "platform/desktop/live/Xcb.h"
#include "tests/support/LiveX.h"
#include "tests/support/NotifierWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

// Other programs' icons in a real XEmbed tray: trayer under Xvfb, and this
// test program in children as Qt programs whose tray icons fall back to
// XEmbed because no StatusNotifierWatcher is on their session bus. One of
// them also publishes a StatusNotifierItem on a private bus the test
// watches, as a program that offers both does.

namespace quillmere {
namespace {

constexpr const char* probeFlag = "QUILLMERE_XEMBED_PROBE";
constexpr const char* notifierBusFlag = "QUILLMERE_XEMBED_PROBE_NOTIFIER_BUS";
constexpr const char* noBus = "unix:path=/nonexistent/quillmere-bus";
// Window names that begin with "Quillmere" are the app's own and never listed.
constexpr const char* trayOnlyClass = "TrayProbe";
constexpr const char* trayOnlyIdentifier = "org.example.TrayProbe";
constexpr const char* bothClass = "NotifierProbe";
const QColor probeColour(220, 0, 200);

// The StatusNotifierItem a probe may publish beside its icon.
class NotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Title READ title)
public:
    QString title() const { return QStringLiteral("Notifier Probe"); }
};


TEST(XEmbedTrayProbe, Serve)
{
    if (!qEnvironmentVariableIsSet(probeFlag))
        GTEST_SKIP() << "the tray icon a live child starts";
    // The window class, which the desktop entries match.
    QCoreApplication::setApplicationName(qEnvironmentVariable(probeFlag));
    NotifierItem notifier;
    QString service;
    if (qEnvironmentVariableIsSet(notifierBusFlag)) {
        QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable(notifierBusFlag), "notifier");
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerObject("/StatusNotifierItem", &notifier, QDBusConnection::ExportAllProperties));
        service = bus.baseService();
    }
    QPixmap picture(64, 64);
    picture.fill(probeColour);
    QSystemTrayIcon icon{QIcon(picture)};
    QObject::connect(&icon, &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
        std::printf("activated %d\n", static_cast<int>(reason));
        std::fflush(stdout);
    });
    icon.show();
    std::printf("ready %s\n", qPrintable(service));
    std::fflush(stdout);
    for (;;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// One probe program; its first line says it is up.
class Probe {
public:
    Probe(const QString& windowClass, const QString& notifierBus = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(probeFlag, windowClass);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", noBus);
        if (!notifierBus.isEmpty())
            environment.insert(notifierBusFlag, notifierBus);
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=XEmbedTrayProbe.Serve"});
        const QByteArray ready = readLine("ready");
        service_ = QString::fromUtf8(ready.mid(6)).trimmed();
        up_ = ready.startsWith("ready");
    }
    ~Probe() { stop(); }

    bool up() const { return up_; }
    std::int64_t pid() const { return process_.processId(); }
    const QString& service() const { return service_; }
    void stop()
    {
        process_.kill();
        process_.waitForFinished(3000);
    }
    // The first line that starts so, within five seconds; empty when none.
    QByteArray readLine(const QByteArray& start)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine();
                if (line.startsWith(start))
                    return line.trimmed();
            }
            process_.waitForReadyRead(100);
        }
        return {};
    }

private:
    QProcess process_;
    QString service_;
    bool up_ = false;
};

// The colour the screen shows at a point of the items' y-down coordinates.
QColor shownAt(double x, double y)
{
    const desktop::Screen screen = desktop::screens::all().front();
    const QImage image = desktop::ScreenCapture::shared().freeze({screen}, {}).front().image;
    const QPoint pixel(static_cast<int>(x * screen.backingScale), static_cast<int>(y * screen.backingScale));
    return image.rect().contains(pixel) ? image.pixelColor(pixel) : QColor();
}

bool near(const QColor& shown, const QColor& expected)
{
    return shown.isValid() && std::abs(shown.red() - expected.red()) < 24
        && std::abs(shown.green() - expected.green()) < 24 && std::abs(shown.blue() - expected.blue()) < 24;
}

void installEntry(const std::string& identifier, const std::string& name, const std::string& windowClass)
{
    const auto folder = std::filesystem::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "applications";
    std::filesystem::create_directories(folder);
    QFile entry(QString::fromStdString((folder / (identifier + ".desktop")).string()));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QByteArray::fromStdString("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + identifier
        + "\nStartupWMClass=" + windowClass + "\n"));
}

std::size_t dockedIcons()
{
    const auto connection = desktop::xcb::Connection::open();
    return connection ? desktop::live::readDockedTray(*connection).icons.size() : 0;
}

TEST(LiveTrayItemsChild, DockedIconsAreListedBesideStatusNotifierItemsAndPressedWithAClick)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    installEntry(trayOnlyIdentifier, "Tray Probe", trayOnlyClass);
    installEntry("org.example.NotifierProbe", "Notifier Probe", bothClass);
    testing::NotifierWatcher watcher;
    QDBusConnection watching = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "watcher");
    ASSERT_TRUE(watching.registerObject("/StatusNotifierWatcher", &watcher, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(watching.registerService("org.kde.StatusNotifierWatcher"));

    Probe trayOnly(trayOnlyClass);
    Probe both(bothClass, qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(trayOnly.up() && both.up()) << "the probes did not start";
    watcher.registered << both.service() + "/StatusNotifierItem";
    ASSERT_TRUE(QTest::qWaitFor([] { return dockedIcons() == 2; }, 10000)) << "both icons dock in the tray";

    // Listed once the tray shows it where its frame says: the tray lays its
    // icons out again after docking one.
    std::vector<MenuBarLayout::Item> items;
    const MenuBarLayout::Item* docked = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        items = MenuBarItems::all();
        const auto found = std::find_if(items.begin(), items.end(),
            [](const MenuBarLayout::Item& item) { return item.bundleID == trayOnlyIdentifier; });
        docked = found == items.end() ? nullptr : &*found;
        return docked && near(shownAt(docked->frame.midX(), docked->frame.minY() + docked->frame.height / 2), probeColour);
    }, 10000);
    std::vector<std::string> listed;
    for (const auto& item : items)
        listed.push_back(item.owner + " / " + item.bundleID.value_or("-") + " / " + item.title.value_or(""));
    ASSERT_TRUE(shown) << (docked ? "listed, but its frame does not show it: " : "never listed: ")
                       << ::testing::PrintToString(listed);
    EXPECT_EQ(docked->owner, "Tray Probe") << "named by its desktop entry";
    EXPECT_EQ(docked->title, trayOnlyClass) << "the icon window's name";
    EXPECT_EQ(MenuBarItems::processOf(docked->windowID), std::nullopt) << "numbered by its window";
    EXPECT_GT(docked->frame.width, 0);
    EXPECT_LE(docked->frame.maxY(), 24) << "inside the tray along the top";
    std::cout << "docked icon " << docked->windowID << " at " << docked->frame.x << "," << docked->frame.y << " "
              << docked->frame.width << "x" << docked->frame.height << std::endl;

    // The program with a StatusNotifierItem is listed once, by that item.
    std::vector<std::string> others;
    for (const auto& item : items)
        if (&item != docked)
            others.push_back(item.owner + " / " + item.title.value_or("") + " / "
                + std::to_string(MenuBarItems::processOf(item.windowID).value_or(0)));
    ASSERT_EQ(items.size(), 2u) << ::testing::PrintToString(others);
    const MenuBarLayout::Item& notifier = &items[0] == docked ? items[1] : items[0];
    EXPECT_EQ(MenuBarItems::processOf(notifier.windowID), both.pid());
    EXPECT_EQ(notifier.title, "Notifier Probe");

    MenuBarItems::click(*docked);
    EXPECT_EQ(trayOnly.readLine("activated"), "activated " + QByteArray::number(QSystemTrayIcon::Trigger))
        << "a left click on the icon";

    // A program that quits takes its icon along.
    trayOnly.stop();
    EXPECT_TRUE(QTest::qWaitFor([] {
        const auto now = MenuBarItems::all();
        return std::none_of(now.begin(), now.end(),
            [](const MenuBarLayout::Item& item) { return item.bundleID == trayOnlyIdentifier; });
    }, 5000));
    QDBusConnection::disconnectFromBus("watcher");
}

TEST(LiveTrayItems, ListsAndPressesOtherProgramsIconsInAnXEmbedTray)
{
    if (testing::isLiveChild() || qEnvironmentVariableIsSet(probeFlag))
        GTEST_SKIP();
    for (const char* tool : {"trayer", "dbus-daemon"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/setup.sh installs it)";
    testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    server.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height",
        "24", "--transparent", "true", "--alpha", "0", "--tint", "0x202428"});
    const auto connection = desktop::xcb::Connection::open(qPrintable(server.display()));
    ASSERT_TRUE(connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop::xcb::selectionOwner(*connection, "_NET_SYSTEM_TRAY_S0") != 0; }, 10000))
        << "trayer did not take the tray";
    const testing::SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "the private bus did not start";
    const testing::ChildRun child = testing::runLiveChild(server, "LiveTrayItemsChild.*", 60000, bus.environment());
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere

#include "LiveTrayItemsTests.moc"
