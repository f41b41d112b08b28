#include "platform/desktop/live/LiveMenuBarExtras.h"
#include "platform/desktop/live/StatusNotifierItems.h"
#include "tests/support/NotifierWatcher.h"
#include "tests/support/LiveX.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

// A tool tip as tray items publish it: icon name, pictures, title, text.
struct ProbeToolTip {
    QString icon;
    QList<QVariant> pictures;
    QString title;
    QString text;
};
Q_DECLARE_METATYPE(ProbeToolTip)

QDBusArgument& operator<<(QDBusArgument& argument, const ProbeToolTip& tip)
{
    argument.beginStructure();
    argument << tip.icon;
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    argument.endArray();
    argument << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ProbeToolTip& tip)
{
    argument.beginStructure();
    argument >> tip.icon;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant skipped;
        argument >> skipped;
    }
    argument.endArray();
    argument >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

// One picture of IconPixmap: ARGB32 in network byte order.
struct ProbePixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using ProbePixmaps = QList<ProbePixmap>;
Q_DECLARE_METATYPE(ProbePixmap)

QDBusArgument& operator<<(QDBusArgument& argument, const ProbePixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ProbePixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

namespace quillmere {
namespace {

ProbePixmap solidPixmap(int width, int height, QByteArray argb, qsizetype bytes = -1)
{
    QByteArray data;
    for (int i = 0; i < width * height; ++i)
        data += argb;
    if (bytes >= 0)
        data.resize(bytes);
    return {width, height, data};
}

// A tray item of another program, run as this test program in a child.
// With QUILLMERE_SNI_PROBE_PICTURES it publishes pictures of itself: two
// good bitmaps, two broken ones and an icon name.
class ProbeItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(bool ItemIsMenu READ isMenu)
    Q_PROPERTY(ProbeToolTip ToolTip READ toolTip)
    Q_PROPERTY(ProbePixmaps IconPixmap READ pixmaps)
    Q_PROPERTY(QString IconName READ iconName)
public:
    QString title() const { return QStringLiteral("Probe"); }
    bool isMenu() const { return false; }
    ProbeToolTip toolTip() const { return {QString(), {}, QStringLiteral("Probe status"), QStringLiteral("All is well")}; }
    ProbePixmaps pixmaps() const
    {
        if (!pictures())
            return {};
        return {solidPixmap(16, 16, QByteArray::fromHex("ff102030")),
            solidPixmap(8, 8, QByteArray::fromHex("ffffffff"), 10), // shorter than its size says
            solidPixmap(32, 32, QByteArray::fromHex("80ff0000")),
            {100000, 100000, QByteArray::fromHex("ff000000")}};
    }
    QString iconName() const { return pictures() ? QStringLiteral("probe-glyph") : QString(); }

private:
    static bool pictures() { return qEnvironmentVariableIsSet("QUILLMERE_SNI_PROBE_PICTURES"); }

public slots:
    void Activate(int x, int y)
    {
        std::printf("activated %d %d\n", x, y);
        std::fflush(stdout);
    }
    void ContextMenu(int x, int y)
    {
        std::printf("menu %d %d\n", x, y);
        std::fflush(stdout);
    }
};


TEST(StatusNotifierProbe, Serve)
{
    const QByteArray address = qgetenv("QUILLMERE_SNI_PROBE_BUS");
    if (address.isEmpty())
        GTEST_SKIP() << "the tray item a parent test starts";
    qDBusRegisterMetaType<ProbeToolTip>();
    qDBusRegisterMetaType<ProbePixmap>();
    qDBusRegisterMetaType<ProbePixmaps>();
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("probe"));
    ASSERT_TRUE(bus.isConnected());
    // One item, or as many as asked for at numbered paths.
    const int count = std::max(1, qEnvironmentVariableIntValue("QUILLMERE_SNI_PROBE_COUNT"));
    std::vector<std::unique_ptr<ProbeItem>> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_unique<ProbeItem>());
        const QString path = count == 1 ? QStringLiteral("/StatusNotifierItem") : QStringLiteral("/StatusNotifierItem%1").arg(i);
        ASSERT_TRUE(bus.registerObject(path, items.back().get(),
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    }
    std::printf("ready %s\n", qPrintable(bus.baseService()));
    std::fflush(stdout);
    for (;;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

class StatusNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        bus_ = std::make_unique<testing::SessionBus>();
        address_ = bus_->address();
        ASSERT_FALSE(address_.isEmpty()) << "dbus-daemon did not start";
        connection_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, QStringLiteral("reader")));
        ASSERT_TRUE(connection_->isConnected());
        ASSERT_TRUE(connection_->registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher_,
            QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(connection_->registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    }
    void TearDown() override
    {
        if (probe_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(probe_.processId()), SIGCONT);
            probe_.kill();
            probe_.waitForFinished(3000);
        }
        connection_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        bus_.reset();
    }
    // Starts the probe's items and lists them with the watcher.
    void startProbe(int count = 1, bool pictures = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLMERE_SNI_PROBE_BUS"), address_);
        environment.insert(QStringLiteral("QUILLMERE_SNI_PROBE_COUNT"), QString::number(count));
        if (pictures)
            environment.insert(QStringLiteral("QUILLMERE_SNI_PROBE_PICTURES"), QStringLiteral("1"));
        probe_.setProcessEnvironment(environment);
        probe_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StatusNotifierProbe.Serve")});
        QElapsedTimer waited;
        waited.start();
        QByteArray line;
        while (!line.startsWith("ready") && waited.elapsed() < 10000) {
            probe_.waitForReadyRead(200);
            while (probe_.canReadLine() && !line.startsWith("ready"))
                line = probe_.readLine();
        }
        ASSERT_TRUE(line.startsWith("ready")) << "the probe did not start";
        const QString service = QString::fromUtf8(line.mid(6)).trimmed();
        watcher_.registered.clear();
        for (int i = 0; i < count; ++i)
            watcher_.registered << service + (count == 1 ? QStringLiteral("/StatusNotifierItem") : QStringLiteral("/StatusNotifierItem%1").arg(i));
    }

    std::unique_ptr<testing::SessionBus> bus_;
    QString address_;
    std::unique_ptr<QDBusConnection> connection_;
    testing::NotifierWatcher watcher_;
    QProcess probe_;
};

TEST_F(StatusNotifierTest, ListsPressesAndDropsTheProbe)
{
    startProbe();
    desktop::live::StatusNotifierItems reader(*connection_);
    const auto items = reader.read();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].pid, probe_.processId());
    EXPECT_EQ(items[0].title, "Probe");
    EXPECT_EQ(items[0].toolTipTitle, "Probe status");
    EXPECT_EQ(items[0].toolTipText, "All is well");
    EXPECT_TRUE(items[0].pixmaps.empty());
    EXPECT_EQ(items[0].iconName, std::nullopt);
    EXPECT_EQ(reader.processes(), std::set<std::int64_t>{probe_.processId()});

    const auto extras = desktop::live::StatusNotifierItems::asExtras(items, 1440, 24);
    ASSERT_EQ(extras.count(probe_.processId()), 1u);
    const desktop::ExtraElement& element = extras.at(probe_.processId()).front();
    EXPECT_EQ(element.description, "Probe status");
    EXPECT_EQ(element.help, "All is well");
    EXPECT_EQ(element.frame, (desktop::Rect{{1416, 0}, {24, 24}}));

    ASSERT_TRUE(reader.press(element, 700, 5));
    QByteArray heard;
    QElapsedTimer waited;
    waited.start();
    while (!heard.startsWith("activated") && waited.elapsed() < 5000) {
        probe_.waitForReadyRead(100);
        if (probe_.canReadLine())
            heard = probe_.readLine();
    }
    EXPECT_EQ(heard.trimmed(), "activated 700 5");

    // A hung item costs one deadline and is left out. Its process is still
    // known: the bus, not the item, tells it.
    ::kill(static_cast<pid_t>(probe_.processId()), SIGSTOP);
    QElapsedTimer hung;
    hung.start();
    EXPECT_TRUE(reader.read().empty());
    EXPECT_LT(hung.elapsed(), 400) << "one deadline of 250 ms";
    EXPECT_EQ(reader.processes(), std::set<std::int64_t>{probe_.processId()});
    ::kill(static_cast<pid_t>(probe_.processId()), SIGCONT);

    // A stopped probe drops out at once.
    probe_.kill();
    probe_.waitForFinished(3000);
    QElapsedTimer gone;
    gone.start();
    EXPECT_TRUE(reader.read().empty());
    EXPECT_LT(gone.elapsed(), 300);
}

TEST_F(StatusNotifierTest, TwentyItemsAreReadTogetherAndAHungOneCostsOneDeadline)
{
    startProbe(20);
    desktop::live::StatusNotifierItems reader(*connection_);
    QElapsedTimer timer;
    timer.start();
    const auto items = reader.read();
    const qint64 answered = timer.elapsed();
    ASSERT_EQ(items.size(), 20u);
    const auto extras = desktop::live::StatusNotifierItems::asExtras(items, 1440, 24);
    EXPECT_EQ(extras.at(probe_.processId()).size(), 20u) << "numbered by their order within the process";
    EXPECT_EQ(extras.at(probe_.processId()).back().frame, (desktop::Rect{{1440 - 20 * 24, 0}, {24, 24}}));

    ::kill(static_cast<pid_t>(probe_.processId()), SIGSTOP);
    timer.restart();
    EXPECT_TRUE(reader.read().empty());
    const qint64 hung = timer.elapsed();
    ::kill(static_cast<pid_t>(probe_.processId()), SIGCONT);
    EXPECT_LT(hung, 400);
    std::printf("read of 20 items: %lld ms; with the item process hung: %lld ms\n", static_cast<long long>(answered),
        static_cast<long long>(hung));
}

TEST_F(StatusNotifierTest, AnItemsOwnPicturesAreReadAtEverySizeItOffersAndBrokenOnesSkipped)
{
    startProbe(1, true);
    desktop::live::StatusNotifierItems reader(*connection_);
    const auto items = reader.read();
    ASSERT_EQ(items.size(), 1u);
    const auto& pixmaps = items[0].pixmaps;
    ASSERT_EQ(pixmaps.size(), 2u) << "the short and the oversized picture are left out";
    EXPECT_EQ(pixmaps[0].size(), QSize(16, 16));
    EXPECT_EQ(pixmaps[0].pixel(15, 15), qRgba(0x10, 0x20, 0x30, 0xFF)) << "alpha, red, green, blue from the first byte";
    EXPECT_EQ(pixmaps[1].size(), QSize(32, 32));
    EXPECT_EQ(pixmaps[1].pixel(0, 0), qRgba(0xFF, 0, 0, 0x80));
    EXPECT_EQ(items[0].iconName, "probe-glyph");

    const auto extras = desktop::live::StatusNotifierItems::asExtras(items, 1440, 24);
    const desktop::ItemPicture& picture = extras.at(probe_.processId()).front().picture;
    EXPECT_EQ(picture.bitmaps.size(), 2u);
    EXPECT_EQ(picture.iconName, "probe-glyph");
}

TEST(StatusNotifierItems, WithoutABusNothingIsListed)
{
    desktop::live::StatusNotifierItems reader(QDBusConnection(QStringLiteral("nowhere")));
    EXPECT_TRUE(reader.read().empty());
    EXPECT_TRUE(reader.processes().empty());
}

TEST(DockedTrayIcons, AnIconAStatusNotifierItemListsIsLeftOut)
{
    const auto icon = [](std::uint32_t number, std::optional<std::int64_t> pid) {
        desktop::WindowDescription window;
        window.number = number;
        window.ownerPid = pid;
        return window;
    };
    const std::vector<desktop::WindowDescription> icons{icon(1, 100), icon(2, 200), icon(3, std::nullopt)};
    struct Case {
        const char* what;
        std::int64_t trayPid;
        std::set<std::int64_t> notifierPids;
        std::vector<std::uint32_t> kept;
    };
    const std::vector<Case> cases{
        {"no items on the bus", 50, {}, {1, 2, 3}},
        {"a program with an item", 50, {200}, {1, 3}},
        {"a tray that shows its icons as items", 50, {50, 300}, {}},
        {"an unknown tray process", 0, {0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> kept;
        for (const auto& window : desktop::LiveMenuBarExtras::withoutNotifierItems(icons, c.trayPid, c.notifierPids))
            kept.push_back(*window.number);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

} // namespace
} // namespace quillmere

#include "StatusNotifierTests.moc"
