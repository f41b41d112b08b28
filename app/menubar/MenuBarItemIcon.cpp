#include "app/menubar/MenuBarItemIcon.h"

#include "app/menubar/MenuBarItems.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>

namespace quillmere::MenuBarItemIcon {

namespace {

struct LabelRow {
    std::string_view text;
    const char* symbol;
};
// Searched in order; the first row the label contains wins.
constexpr std::array<LabelRow, 26> labelTable{{
    {"battery", "battery.100percent"},
    {"电池", "battery.100percent"},
    {"wi-fi", "wifi"},
    {"wi\u2011fi", "wifi"},
    {"wifi", "wifi"},
    {"bluetooth", "dot.radiowaves.left.and.right"},
    {"蓝牙", "dot.radiowaves.left.and.right"},
    {"sound", "speaker.wave.2.fill"},
    {"volume", "speaker.wave.2.fill"},
    {"声音", "speaker.wave.2.fill"},
    {"clock", "clock"},
    {"时钟", "clock"},
    {"focus", "moon.fill"},
    {"勿扰", "moon.fill"},
    {"now playing", "play.circle"},
    {"display", "display"},
    {"screen mirroring", "rectangle.on.rectangle"},
    {"siri", "waveform.circle"},
    {"search", "magnifyingglass"},
    {"spotlight", "magnifyingglass"},
    {"control center", "switch.2"},
    {"控制中心", "switch.2"},
    {"user", "person.crop.circle"},
    {"time machine", "clock.arrow.circlepath"},
    {"vpn", "network.badge.shield.half.filled"},
    {"keyboard", "keyboard"},
}};

constexpr double defaultHue = 0.62;

double hueOf(std::string_view symbol)
{
    static const std::map<std::string_view, double> hues{{"battery.100percent", 0.36}, {"wifi", 0.58},
        {"waveform.circle", 0.78}, {"magnifyingglass", 0.6}, {"keyboard", 0.5}, {"clock", 0.08}, {"moon.fill", 0.72},
        {"speaker.wave.2.fill", 0.92}, {"dot.radiowaves.left.and.right", 0.6}};
    const auto found = hues.find(symbol);
    return found == hues.end() ? defaultHue : found->second;
}

std::map<std::string, QIcon>& icons()
{
    static std::map<std::string, QIcon> cache;
    return cache;
}

std::map<std::string, QColor>& tints()
{
    static std::map<std::string, QColor> cache;
    return cache;
}

std::string lowered(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

// Splits at commas, dropping empty pieces; the first piece.
std::string firstPiece(const std::string& label)
{
    const QStringList pieces = QString::fromStdString(label).split(',', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? label : pieces.front().toStdString();
}

// The item's own picture: the bitmap that best fits the square, else its
// name in the icon theme. False when neither gives a picture.
bool paintPublished(QPainter& painter, const QRectF& box, const MenuBarLayout::Item& item, double ratio)
{
    const auto published = MenuBarItems::publishedPicture(item);
    if (!published)
        return false;
    const desktop::ItemPicture& picture = *published;
    const int pixels = static_cast<int>(std::ceil(box.width() * ratio));
    if (const QImage* bitmap = bestBitmap(picture.bitmaps, pixels)) {
        painter.drawImage(box, *bitmap);
        return true;
    }
    // Theme names never hold a slash; a path from another program is not
    // opened (it could name a pipe that never answers).
    if (!picture.iconName || picture.iconName->find('/') != std::string::npos)
        return false;
    const QIcon themed = QIcon::fromTheme(QString::fromStdString(*picture.iconName));
    if (themed.isNull())
        return false;
    themed.paint(&painter, box.toAlignedRect());
    return true;
}

} // namespace

const QImage* bestBitmap(const std::vector<QImage>& bitmaps, int pixels)
{
    const QImage* best = nullptr;
    const auto side = [](const QImage& image) { return std::min(image.width(), image.height()); };
    // The smallest that needs no enlarging, else the largest.
    for (const QImage& bitmap : bitmaps) {
        if (bitmap.isNull())
            continue;
        if (!best) {
            best = &bitmap;
            continue;
        }
        const bool fits = side(bitmap) >= pixels, bestFits = side(*best) >= pixels;
        if (fits ? !bestFits || side(bitmap) < side(*best) : !bestFits && side(bitmap) > side(*best))
            best = &bitmap;
    }
    return best;
}

std::optional<std::string> systemSymbol(const MenuBarLayout::Item& item)
{
    if (!item.isSystem())
        return std::nullopt;
    const std::string label = lowered(item.title.value_or(""));
    for (const LabelRow& row : labelTable)
        if (label.find(row.text) != std::string::npos)
            return std::string(row.symbol);
    if (item.owner == "TextInputMenuAgent")
        return std::string("keyboard");
    return std::nullopt;
}

std::optional<std::string> runningApp(const std::string& name)
{
    const QString wanted = QString::fromStdString(name).trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const auto& app : desktop::Workspace::shared().runningApplications()) {
        if (app.activationPolicy == desktop::ActivationPolicy::prohibited || app.bundlePath.empty()
            || app.bundlePath.starts_with("/System/"))
            continue;
        const QString path = QString::fromStdString(app.bundlePath);
        if (QString::fromStdString(app.name).compare(wanted, Qt::CaseInsensitive) == 0
            || QFileInfo(path).completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0)
            return app.bundlePath;
    }
    return std::nullopt;
}

std::optional<std::string> enclosingApp(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(QString::fromStdString(path));
    QString joined;
    for (const QString& component : clean.split('/', Qt::SkipEmptyParts)) {
        joined += '/' + component;
        if (component.endsWith(QStringLiteral(".app")))
            return joined.toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> appPath(const MenuBarLayout::Item& item)
{
    if (item.isSystem())
        if (const auto label = MenuBarLayout::Item::cleanLabel(item.title))
            if (auto found = runningApp(firstPiece(*label)))
                return found;
    const auto running = desktop::Workspace::shared().runningApplications();
    if (item.bundleID) {
        for (const auto& app : running)
            if (app.bundleIdentifier == *item.bundleID && !app.bundlePath.empty())
                return app.bundlePath;
        // A program the workspace does not list (one that only shows a tray
        // icon) is found where it is installed.
        if (const auto installed = desktop::Workspace::shared().applicationPath(*item.bundleID))
            return installed->toStdString();
        return std::nullopt;
    }
    if (const auto pid = MenuBarItems::processOf(item.windowID)) {
        for (const auto& app : running) {
            if (app.pid != *pid)
                continue;
            // A Linux program lives outside any bundle: its executable stands
            // for the application.
            if (auto bundle = enclosingApp(app.bundlePath))
                return bundle;
            return app.bundlePath.empty() ? std::nullopt : std::optional(app.bundlePath);
        }
    }
    return std::nullopt;
}

std::optional<QIcon> appIcon(const MenuBarLayout::Item& item)
{
    const auto path = appPath(item);
    if (!path)
        return std::nullopt;
    auto& cache = icons();
    if (const auto found = cache.find(*path); found != cache.end())
        return found->second;
    QIcon icon;
    bool running = false;
    for (const auto& app : desktop::Workspace::shared().runningApplications()) {
        if (app.bundlePath == *path || enclosingApp(app.bundlePath) == *path) {
            running = true;
            if (!app.icon.isNull()) {
                icon = app.icon;
                break;
            }
        }
    }
    if (!running)
        icon = desktop::Workspace::shared().iconForFile(QString::fromStdString(*path));
    if (icon.isNull())
        return std::nullopt;
    cache[*path] = icon;
    return icon;
}

std::optional<QColor> vividColor(const QImage& icon)
{
    if (icon.isNull())
        return std::nullopt;
    QImage sample(16, 16, QImage::Format_RGBA8888_Premultiplied);
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, 16, 16), icon);
    }
    double total = 0, red = 0, green = 0, blue = 0;
    for (int y = 0; y < 16; ++y) {
        const uchar* row = sample.constScanLine(y);
        for (int x = 0; x < 16; ++x) {
            const uchar* pixel = row + 4 * x;
            const double a = pixel[3] / 255.0;
            if (a <= 0.5)
                continue;
            const double r = pixel[0] / 255.0 / a, g = pixel[1] / 255.0 / a, b = pixel[2] / 255.0 / a;
            const double high = std::max({r, g, b}), low = std::min({r, g, b});
            const double w = (high - low) * high + 0.01;
            total += w;
            red += w * r;
            green += w * g;
            blue += w * b;
        }
    }
    if (!(total > 0))
        return std::nullopt;
    const QColor mean = QColor::fromRgbF(static_cast<float>(std::clamp(red / total, 0.0, 1.0)),
        static_cast<float>(std::clamp(green / total, 0.0, 1.0)), static_cast<float>(std::clamp(blue / total, 0.0, 1.0)));
    if (mean.hsvSaturationF() > 0.15) {
        return QColor::fromHsvF(std::max(0.0f, mean.hsvHueF()), std::max(0.6f, mean.hsvSaturationF()),
            std::max(0.9f, mean.valueF()), 1);
    }
    return QColor::fromHsvF(0.62f, 0.45f, 0.95f, 1);
}

QColor tint(const MenuBarLayout::Item& item)
{
    if (const auto symbol = systemSymbol(item))
        return QColor::fromHsvF(static_cast<float>(hueOf(*symbol)), 0.62f, 0.92f, 1);
    const auto path = appPath(item);
    const std::string key = path ? *path : item.bundleID ? *item.bundleID : item.owner;
    auto& cache = tints();
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    std::optional<QColor> colour;
    if (const auto icon = appIcon(item))
        colour = vividColor(icon->pixmap(64).toImage());
    const QColor chosen = colour ? *colour : QColor::fromHsvF(0.62f, 0.6f, 1.0f, 1);
    cache[key] = chosen;
    return chosen;
}

void paint(QPainter& painter, const QRectF& square, const MenuBarLayout::Item& item)
{
    const double size = std::min(square.width(), square.height());
    const QRectF box(square.center().x() - size / 2, square.center().y() - size / 2, size, size);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto symbol = systemSymbol(item)) {
        const QColor accent = tint(item);
        QColor bottom = accent;
        bottom.setAlphaF(0.6f);
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, accent);
        gradient.setColorAt(1, bottom);
        QPainterPath tile;
        tile.addRoundedRect(box, 0.24 * size, 0.24 * size);
        painter.fillPath(tile, gradient);
        painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
        painter.setBrush(Qt::NoBrush);
        const double inner = 0.24 * size - 0.5;
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
        const double glyph = 0.48 * size;
        const QPixmap image = desktop::symbolPixmap(*symbol, glyph, Qt::white, ratio);
        painter.drawPixmap(QRectF(box.center().x() - glyph / 2, box.center().y() - glyph / 2, glyph, glyph), image,
            QRectF(image.rect()));
    } else if (const auto icon = appIcon(item)) {
        icon->paint(&painter, box.toAlignedRect());
    } else if (!paintPublished(painter, box, item, ratio)) {
        const double glyph = 0.6 * size;
        const QPixmap image = desktop::symbolPixmap("app.dashed", glyph, QColor(255, 255, 255, 128), ratio);
        painter.drawPixmap(QRectF(box.center().x() - glyph / 2, box.center().y() - glyph / 2, glyph, glyph), image,
            QRectF(image.rect()));
    }
    painter.restore();
}

QPixmap picture(const MenuBarLayout::Item& item, double size, double devicePixelRatio)
{
    const int side = std::max(1, static_cast<int>(std::ceil(size * devicePixelRatio)));
    QPixmap image(side, side);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, size, size), item);
    return image;
}

} // namespace quillmere::MenuBarItemIcon
