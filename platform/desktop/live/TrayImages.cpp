#include "platform/desktop/live/TrayImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quillmere::desktop {

namespace {

// The shape's coverage in one colour.
QImage tinted(const QPixmap& image, const QColor& ink)
{
    QImage picture = image.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), ink);
    return picture;
}

// The shape, light and a little smaller, on a rounded plate that leaves the
// square's outermost point clear as the shape itself does.
QImage plated(const QPixmap& image)
{
    const QImage glyph = tinted(image, lightTrayInk);
    QImage picture(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF square(picture.rect());
    const double point = square.width() / 18;
    const QRectF plate = square.adjusted(point, point, -point, -point);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trayPlate);
    painter.drawRoundedRect(plate, 4 * point, 4 * point);
    constexpr double glyphScale = 0.72;
    QRectF inner(QPointF(), square.size() * glyphScale);
    inner.moveCenter(square.center());
    painter.drawImage(inner, glyph);
    return picture;
}

double linear(int component)
{
    const double encoded = component / 255.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

} // namespace

QIcon trayIconFrom(const QPixmap& image, bool isTemplate, bool dimmed, const std::optional<QColor>& ink)
{
    if (image.isNull())
        return {};
    QPixmap shown = image;
    if (isTemplate) {
        shown = QPixmap::fromImage(ink ? tinted(image, *ink) : plated(image));
        shown.setDevicePixelRatio(image.devicePixelRatio());
    }
    QIcon icon(shown);
    if (dimmed)
        icon = QIcon(icon.pixmap(shown.deviceIndependentSize().toSize(), shown.devicePixelRatio(), QIcon::Disabled));
    // Only a one-colour shape is a mask a host may colour.
    icon.setIsMask(isTemplate && ink.has_value());
    return icon;
}

std::optional<QColor> trayForeground(xcb::Connection& connection)
{
    const xcb_window_t tray = xcb::selectionOwner(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(connection.screenNumber()));
    if (tray == XCB_NONE)
        return std::nullopt;
    // Foreground, error, warning, success: red, green, blue of 16 bits each.
    const auto colours = xcb::values32(connection, tray, "_NET_SYSTEM_TRAY_COLORS", XCB_ATOM_CARDINAL);
    if (!colours || colours->size() < 3)
        return std::nullopt;
    return QColor::fromRgba64(static_cast<quint16>((*colours)[0]), static_cast<quint16>((*colours)[1]),
        static_cast<quint16>((*colours)[2]));
}

std::optional<QColor> ringColour(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int right = rgb.width() - 1;
    const int bottom = rgb.height() - 1;
    std::vector<QRgb> ring;
    for (int x = 0; x <= right; ++x) {
        ring.push_back(rgb.pixel(x, 0));
        if (bottom > 0)
            ring.push_back(rgb.pixel(x, bottom));
    }
    for (int y = 1; y < bottom; ++y) {
        ring.push_back(rgb.pixel(0, y));
        if (right > 0)
            ring.push_back(rgb.pixel(right, y));
    }
    // The middle one by brightness: what the ring shows where an icon's edge
    // or a neighbour's reaches into it.
    const auto middle = ring.begin() + static_cast<std::ptrdiff_t>(ring.size() / 2);
    std::nth_element(ring.begin(), middle, ring.end(),
        [](QRgb a, QRgb b) { return relativeLuminance(QColor(a)) < relativeLuminance(QColor(b)); });
    return QColor(*middle);
}

double contrastRatio(const QColor& one, const QColor& other)
{
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor inkAgainst(const QColor& background)
{
    return contrastRatio(lightTrayInk, background) >= contrastRatio(darkTrayInk, background) ? lightTrayInk : darkTrayInk;
}

} // namespace quillmere::desktop
