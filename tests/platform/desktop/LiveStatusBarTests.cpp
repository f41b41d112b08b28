#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/LiveStatusBar.h"
#include "platform/desktop/live/TrayImages.h"
#include "platform/desktop/live/TrayNotice.h"
#include "platform/desktop/live/Xcb.h"
#include "tests/support/LiveX.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDBusVariant>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>

// The status bar on a real X server: trayer is the XEmbed tray, a watcher
// with a host on a private D-Bus daemon plays a StatusNotifierItem host,
// and an X server with neither shows the notice.

namespace quillmere::desktop {
namespace {

using namespace std::chrono_literals;

// A template glyph: a black disc on clear, 18 points at scale 2.
QPixmap glyph()
{
    QPixmap image(36, 36);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 32, 32));
    painter.end();
    image.setDevicePixelRatio(2);
    return image;
}

// A status item with the app's kind of menu, counting its rebuilds.
struct MenuItem {
    explicit MenuItem(StatusBar& bar) : item(bar.statusItem(statusItemLength::square))
    {
        item->setImage(glyph(), true);
        item->setToolTip("Quillmere");
        item->setMenu(std::make_unique<QMenu>());
        item->setMenuNeedsUpdate([this](QMenu& menu) {
            ++builds;
            menu.clear();
            menu.addAction("Clipboard History");
            menu.addSeparator();
            menu.addAction("Quit Quillmere");
        });
    }
    StatusItem* item;
    int builds = 0;
};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void clickAt(QPoint point, int button)
{
    run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", QString::number(button)});
}

// The colour the screen shows at a point, in Qt's coordinates; invalid
// off the screen.
QColor screenColour(QPoint point)
{
    const Screen screen = screens::all().front();
    const QImage image = ScreenCapture::shared().freeze({screen}, {}).front().image;
    return image.rect().contains(point) ? image.pixelColor(point) : QColor();
}

bool near(const QColor& shown, const QColor& expected)
{
    return shown.isValid() && std::abs(shown.red() - expected.red()) < 24
        && std::abs(shown.green() - expected.green()) < 24 && std::abs(shown.blue() - expected.blue()) < 24;
}

// Where the docked icon shows, once it does. A tray lays its icons out again
// after docking, and a busy one can leave an icon off the screen for a
// while: wait until its glyph shows where its frame says, in the tray's
// foreground.
std::optional<QRect> shownIcon(const StatusItem& item, const QColor& foreground)
{
    QRect icon;
    QColor shown;
    const bool showing = QTest::qWaitFor([&] {
        if (!item.frame() || item.anchor() != item.frame())
            return false;
        icon = screens::toQt(*item.frame());
        shown = screenColour(icon.center());
        return near(shown, foreground);
    }, 10000);
    if (showing)
        return icon;
    ADD_FAILURE() << "the icon never showed: " << shown.name().toStdString() << " at " << icon.center().x() << ","
                  << icon.center().y() << (item.frame() ? "" : ", never docked");
    return std::nullopt;
}

TEST(LiveTrayChild, AnXEmbedIconDocksInTheTrayAndOpensItsMenuOnEitherButton)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    LiveStatusBar bar(0ms);
    MenuItem app(bar);
    // The template glyph is drawn in the ink that stands out on the tray:
    // light, on this dark one.
    const auto shown = shownIcon(*app.item, lightTrayInk);
    ASSERT_TRUE(shown);
    const QRect icon = *shown;
    EXPECT_EQ(screenColour(icon.center()).red(), screenColour(icon.center()).blue());
    run("import", {"-window", "root", "/tmp/quillmere-live-tray.png"});

    clickAt(icon.center(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.item->menu()->isVisible(); }, 5000)) << "a left click opens the menu";
    EXPECT_EQ(app.builds, 1);
    EXPECT_EQ(app.item->menu()->actions().size(), 3);
    EXPECT_GE(app.item->menu()->geometry().top(), icon.top()) << "the menu hangs below the icon";
    QTest::qWait(300);
    run("import", {"-window", "root", "/tmp/quillmere-live-tray-menu.png"});
    app.item->menu()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.item->menu()->isVisible(); }, 5000));

    clickAt(icon.center(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.item->menu()->isVisible(); }, 5000)) << "a right click opens it too";
    EXPECT_EQ(app.builds, 2);
    app.item->menu()->close();
    QTest::qWait(100);

    // A tray that names its colours gets its foreground.
    const auto connection = xcb::Connection::open();
    const xcb_window_t tray = xcb::selectionOwner(*connection, "_NET_SYSTEM_TRAY_S0");
    ASSERT_NE(tray, 0u);
    const std::uint32_t colours[12] = {0xFFFF, 0x8000, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0xFFFF, 0};
    xcb_change_property(connection->get(), XCB_PROP_MODE_REPLACE, tray, connection->atom("_NET_SYSTEM_TRAY_COLORS"),
        XCB_ATOM_CARDINAL, 32, 12, colours);
    xcb::sync(connection->get());
    ASSERT_TRUE(bar.namedForeground());
    EXPECT_EQ(bar.namedForeground()->rgb(), qRgb(0xFF, 0x80, 0x00));
}

TEST(LiveTrayChild, AnIconWithoutAMenuSendsItsActionOnTheMouseUpsItAsksFor)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    LiveStatusBar bar(0ms);
    StatusItem* item = bar.statusItem(statusItemLength::square);
    item->setImage(glyph(), true);
    item->setSendsActionOn(statusItemSends::leftMouseUp | statusItemSends::rightMouseUp);
    std::vector<StatusItemEvent> events;
    item->setAction([&](const StatusItemEvent& event) { events.push_back(event); });
    // The tray may still be laying its icons out after the last test's left.
    // It names its foreground now, as the last test left it.
    const QColor ink = bar.namedForeground().value_or(lightTrayInk);
    const auto shown = shownIcon(*item, ink);
    ASSERT_TRUE(shown);
    const QPoint middle = shown->center();

    clickAt(middle, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 1; }, 5000));
    clickAt(middle, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 5000));
    EXPECT_EQ(events[0].type, StatusItemEvent::Type::leftMouseUp);
    EXPECT_EQ(events[1].type, StatusItemEvent::Type::rightMouseUp);
    EXPECT_GT(events[1].number, events[0].number);

    // Dimmed, the glyph shows its disabled look: no longer the full foreground.
    item->setAppearsDisabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screenColour(middle).red() < ink.red() - 24; }, 5000));
}

TEST(LiveNoTrayChild, WithoutATrayANoticeShowsOnceAndLeavesTheKeyboardAlone)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    LiveStatusBar bar(0ms);
    MenuItem app(bar);
    bar.statusItem(statusItemLength::square);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.trayNotice() && bar.trayNotice()->isVisible(); }, 5000));
    QWidget* notice = bar.trayNotice();
    const auto* message = notice->findChild<QLabel*>("message");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), TrayNotice::message);
    QTest::qWait(300);
    EXPECT_NE(QApplication::activeWindow(), notice);
    EXPECT_EQ(QApplication::topLevelWidgets().count(notice), 1);
    run("import", {"-window", "root", "/tmp/quillmere-live-no-tray.png"});

    const QPointer<QWidget> gone = notice;
    notice->findChild<QPushButton*>("ok")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 5000));
}

// A StatusNotifierWatcher with one host registered, served on a thread of
// its own so that Qt's blocking calls to it from the GUI thread get answers.
// It answers its messages by hand, so the test needs no generated code.
class Watcher : public QDBusVirtualObject {
public:
    static constexpr const char* interface = "org.kde.StatusNotifierWatcher";

    QStringList registeredItems() const
    {
        const QMutexLocker lock(&mutex_);
        return items_;
    }

    QString introspect(const QString&) const override
    {
        return R"(<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface>
)";
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (member == "RegisterStatusNotifierItem") {
            const QString service = message.arguments().value(0).toString();
            {
                const QMutexLocker lock(&mutex_);
                items_.append(service.startsWith('/') ? message.service() + service : service);
            }
            connection.send(message.createReply());
            connection.send(QDBusMessage::createSignal("/StatusNotifierWatcher", interface, "StatusNotifierItemRegistered")
                << service);
            return true;
        }
        if (member == "RegisterStatusNotifierHost") {
            connection.send(message.createReply());
            return true;
        }
        if (member == "Get") {
            const QString name = message.arguments().value(1).toString();
            QVariant value;
            if (name == "IsStatusNotifierHostRegistered")
                value = true;
            else if (name == "ProtocolVersion")
                value = 0;
            else if (name == "RegisteredStatusNotifierItems")
                value = registeredItems();
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (member == "GetAll") {
            QVariantMap all{{"IsStatusNotifierHostRegistered", true}, {"ProtocolVersion", 0},
                {"RegisteredStatusNotifierItems", registeredItems()}};
            connection.send(message.createReply(QVariant::fromValue(all)));
            return true;
        }
        return false;
    }

private:
    mutable QMutex mutex_;
    QStringList items_;
};

class WatcherThread : public QThread {
public:
    explicit WatcherThread(QString address) : address_(std::move(address)) {}
    ~WatcherThread() override
    {
        quit();
        wait();
    }
    QStringList items() const
    {
        const Watcher* watcher = watcher_;
        return watcher ? watcher->registeredItems() : QStringList();
    }
    bool ready() const { return ready_; }

protected:
    void run() override
    {
        Watcher watcher;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(address_, "watcher");
            bus.registerVirtualObject("/StatusNotifierWatcher", &watcher);
            bus.registerService(Watcher::interface);
            bus.registerService("org.kde.StatusNotifierHost-" + QString::number(QCoreApplication::applicationPid()));
            watcher_ = &watcher;
            ready_ = true;
            exec();
            watcher_ = nullptr;
        }
        QDBusConnection::disconnectFromBus("watcher");
    }

private:
    QString address_;
    std::atomic<Watcher*> watcher_ = nullptr;
    std::atomic<bool> ready_ = false;
};

TEST(LiveNotifierChild, AStatusNotifierItemOpensItsMenuAtThePointerWhenTheHostActivatesIt)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(address.isEmpty());
    WatcherThread watcher(address);
    watcher.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.ready(); }, 5000));

    LiveStatusBar bar(0ms);
    MenuItem app(bar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.items().isEmpty(); }, 10000)) << "the item never registered";
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(app.item->frame()) << "hosts keep the icon's place to themselves";
    // Nor do they say what their panel looks like: the glyph keeps its plate,
    // which reads on any panel, and is no mask for the host to colour.
    const auto* shown = dynamic_cast<LiveStatusItem*>(app.item);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->ink());
    EXPECT_FALSE(shown->trayIcon().icon().isMask());

    // The host reads the item's title and picture and activates it, as a
    // click on its icon does.
    // An item names its service, or its path on the sender's connection.
    QString service = watcher.items().front();
    QString path = "/StatusNotifierItem";
    if (service.contains('/')) {
        path = service.mid(service.indexOf('/'));
        service = service.left(service.indexOf('/'));
    }
    QDBusConnection host = QDBusConnection::connectToBus(address, "host");
    const auto property = [&](const char* name) {
        QDBusMessage get = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
        get << QString("org.kde.StatusNotifierItem") << QString(name);
        QDBusPendingCall pending = host.asyncCall(get);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 5000));
        return pending.reply();
    };
    EXPECT_EQ(property("ToolTip").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(property("Status").arguments().value(0).value<QDBusVariant>().variant().toString(), "Active");

    run("xdotool", {"mousemove", "700", "300"});
    QDBusMessage activate = QDBusMessage::createMethodCall(service, path, "org.kde.StatusNotifierItem", "Activate");
    activate << 700 << 300;
    host.asyncCall(activate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.item->menu()->isVisible(); }, 5000));
    EXPECT_EQ(app.builds, 1);
    EXPECT_LE((app.item->menu()->geometry().topLeft() - QPoint(700, 300)).manhattanLength(), 2);
    app.item->menu()->close();
    QDBusConnection::disconnectFromBus("host");
}

TEST(LiveStatusBar, DocksInTrayerUnderXvfb)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    for (const char* tool : {"trayer", "xdotool", "import"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/setup.sh installs it)";
    // A tray needs no window manager; menus and icons bypass it anyway. A
    // tray of fixed width does not move its icons while it grows.
    testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    server.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height", "24",
        "--transparent", "true", "--alpha", "0", "--tint", "0x202428"});
    const auto connection = xcb::Connection::open(qPrintable(server.display()));
    ASSERT_TRUE(connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return xcb::selectionOwner(*connection, "_NET_SYSTEM_TRAY_S0") != 0; }, 10000))
        << "trayer did not take the tray";
    const testing::ChildRun child = testing::runLiveChild(server, "LiveTrayChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

TEST(LiveStatusBar, SaysOnceWhenThereIsNoTray)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // No session bus either: Qt would otherwise look for a watcher there.
    QProcessEnvironment extra;
    extra.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmere-bus");
    const testing::ChildRun child = testing::runLiveChild(server, "LiveNoTrayChild.*", 60000, extra);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

TEST(LiveStatusBar, BecomesAStatusNotifierItemWhenAWatcherWithAHostIsOnTheBus)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("dbus-daemon").isEmpty()) << "dbus-daemon is missing (scripts/setup.sh installs it)";
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const testing::ChildRun child = testing::runLiveChild(server, "LiveNotifierChild.*", 60000, bus.environment());
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere::desktop

