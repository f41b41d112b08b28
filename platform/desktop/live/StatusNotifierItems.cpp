#include "platform/desktop/live/StatusNotifierItems.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace quillmere::desktop::live {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString defaultItemPath = QStringLiteral("/StatusNotifierItem");
// Bounds on what an item may hand over as pictures.
constexpr int largestPixmap = 512;
constexpr std::size_t mostPixmaps = 16;

std::optional<std::string> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

// "service/path", or a bare service name at the usual path.
std::pair<QString, QString> splitAddress(const QString& entry)
{
    const int slash = entry.indexOf('/');
    if (slash < 0)
        return {entry, defaultItemPath};
    return {entry.left(slash), entry.mid(slash)};
}

// Waits for all calls together, until the deadline at the latest.
void waitAll(const std::vector<QDBusPendingCall>& calls, QElapsedTimer& clock, int deadline)
{
    for (const QDBusPendingCall& call : calls) {
        if (call.isFinished())
            continue;
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0)
            return;
        QEventLoop loop;
        QDBusPendingCallWatcher watcher(call);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(static_cast<int>(left), &loop, &QEventLoop::quit);
        if (!call.isFinished())
            loop.exec();
    }
}

// One (width, height, bytes) entry of a picture array, unchecked.
struct RawPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};

RawPixmap readRawPixmap(const QDBusArgument& argument)
{
    RawPixmap pixmap;
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return pixmap;
}

// The (icon name, icon pixmaps, title, text) of a tool tip.
void readToolTip(const QVariant& value, StatusNotifierItems::Item& item)
{
    if (!value.canConvert<QDBusArgument>())
        return;
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString iconName, title, text;
    argument.beginStructure();
    argument >> iconName;
    // The pictures, skipped.
    argument.beginArray();
    while (!argument.atEnd())
        readRawPixmap(argument);
    argument.endArray();
    argument >> title >> text;
    argument.endStructure();
    item.toolTipTitle = nonEmpty(title);
    item.toolTipText = nonEmpty(text);
}

// IconPixmap: (width, height, ARGB32 in network byte order) at each size
// the item offers. Malformed pictures are skipped.
std::vector<QImage> readPixmaps(const QVariant& value)
{
    std::vector<QImage> images;
    if (!value.canConvert<QDBusArgument>())
        return images;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(iiay)"))
        return images;
    argument.beginArray();
    while (!argument.atEnd()) {
        const auto [width, height, bytes] = readRawPixmap(argument);
        if (width <= 0 || height <= 0 || width > largestPixmap || height > largestPixmap
            || bytes.size() != qsizetype{width} * height * 4 || images.size() >= mostPixmaps)
            continue;
        QImage image(width, height, QImage::Format_ARGB32);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x, data += 4)
                line[x] = qRgba(data[1], data[2], data[3], data[0]);
        }
        images.push_back(std::move(image));
    }
    argument.endArray();
    return images;
}

} // namespace

StatusNotifierItems::StatusNotifierItems(QDBusConnection bus)
    : bus_(std::move(bus))
{
}

QStringList StatusNotifierItems::registered(QElapsedTimer& clock, int deadline) const
{
    if (!bus_.isConnected())
        return {};
    QDBusMessage ask = QDBusMessage::createMethodCall(watcherService, watcherPath, propertiesInterface,
        QStringLiteral("Get"));
    ask << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("RegisteredStatusNotifierItems");
    const QDBusPendingCall answer = bus_.asyncCall(ask, deadline);
    waitAll({answer}, clock, deadline);
    if (!answer.isFinished() || answer.isError())
        return {};
    return answer.reply().arguments().value(0).value<QDBusVariant>().variant().toStringList();
}

QDBusPendingCall StatusNotifierItems::askProcess(const QString& service, int timeout) const
{
    QDBusMessage pid = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetConnectionUnixProcessID"));
    pid << service;
    return bus_.asyncCall(pid, timeout);
}

std::vector<StatusNotifierItems::Item> StatusNotifierItems::read(int deadline) const
{
    std::vector<Item> items;
    QElapsedTimer clock;
    clock.start();
    const QStringList entries = registered(clock, deadline);

    struct Asked {
        Item item;
        QDBusPendingCall pid;
        QDBusPendingCall properties;
    };
    std::vector<Asked> asked;
    const int left = std::max(1, deadline - static_cast<int>(clock.elapsed()));
    for (const QString& entry : entries) {
        const auto [service, path] = splitAddress(entry);
        QDBusMessage properties = QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("GetAll"));
        properties << itemInterface;
        Item item;
        item.service = service.toStdString();
        item.path = path.toStdString();
        asked.push_back({item, askProcess(service, left), bus_.asyncCall(properties, left)});
    }
    std::vector<QDBusPendingCall> calls;
    for (const Asked& one : asked) {
        calls.push_back(one.pid);
        calls.push_back(one.properties);
    }
    waitAll(calls, clock, deadline);

    for (Asked& one : asked) {
        // A hung or vanished item is left out.
        if (!one.pid.isFinished() || one.pid.isError() || !one.properties.isFinished() || one.properties.isError())
            continue;
        one.item.pid = one.pid.reply().arguments().value(0).toLongLong();
        const QVariantMap values = qdbus_cast<QVariantMap>(one.properties.reply().arguments().value(0));
        one.item.title = nonEmpty(values.value(QStringLiteral("Title")).toString());
        one.item.isMenu = values.value(QStringLiteral("ItemIsMenu")).toBool();
        readToolTip(values.value(QStringLiteral("ToolTip")), one.item);
        one.item.pixmaps = readPixmaps(values.value(QStringLiteral("IconPixmap")));
        one.item.iconName = nonEmpty(values.value(QStringLiteral("IconName")).toString());
        items.push_back(std::move(one.item));
    }
    return items;
}

std::set<std::int64_t> StatusNotifierItems::processes(int deadline) const
{
    std::set<std::int64_t> pids;
    QElapsedTimer clock;
    clock.start();
    const QStringList entries = registered(clock, deadline);
    const int left = std::max(1, deadline - static_cast<int>(clock.elapsed()));
    std::vector<QDBusPendingCall> calls;
    for (const QString& entry : entries)
        calls.push_back(askProcess(splitAddress(entry).first, left));
    waitAll(calls, clock, deadline);
    for (const QDBusPendingCall& call : calls)
        if (call.isFinished() && !call.isError())
            pids.insert(call.reply().arguments().value(0).toLongLong());
    return pids;
}

std::map<std::int64_t, std::vector<ExtraElement>> StatusNotifierItems::asExtras(const std::vector<Item>& items,
    double screenRight, double thickness)
{
    std::map<std::int64_t, std::vector<ExtraElement>> extras;
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        const Item& item = items[slot];
        ExtraElement element;
        element.description = item.toolTipTitle;
        element.title = item.title;
        element.help = item.toolTipText;
        // Hosts publish no geometry: nominal slots from the right edge.
        element.frame = Rect{{screenRight - thickness * static_cast<double>(slot + 1), 0}, {thickness, thickness}};
        element.handle = item.service + "\n" + item.path + "\n" + (item.isMenu ? "menu" : "item");
        element.ownerName = item.title;
        element.picture = {item.pixmaps, item.iconName};
        extras[item.pid].push_back(std::move(element));
    }
    return extras;
}

bool StatusNotifierItems::press(const ExtraElement& element, int x, int y) const
{
    const QStringList parts = QString::fromStdString(element.handle).split('\n');
    if (parts.size() != 3 || !bus_.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(parts[0], parts[1], itemInterface,
        parts[2] == QLatin1String("menu") ? QStringLiteral("ContextMenu") : QStringLiteral("Activate"));
    call << x << y;
    return bus_.send(call);
}

} // namespace quillmere::desktop::live
