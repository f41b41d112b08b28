#include "platform/desktop/live/TrayImages.h"

#include <QPainter>

#include <string>

namespace quillmere::desktop {

QIcon trayIconFrom(const QPixmap& image, bool isTemplate, bool dimmed, const QColor& foreground)
{
    if (image.isNull())
        return {};
    QPixmap shown = image;
    if (isTemplate) {
        // Keep the shape's coverage, take the tray's colour.
        QImage tinted = image.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&tinted);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), foreground);
        painter.end();
        shown = QPixmap::fromImage(tinted);
        shown.setDevicePixelRatio(image.devicePixelRatio());
    }
    QIcon icon(shown);
    if (dimmed)
        icon = QIcon(icon.pixmap(shown.deviceIndependentSize().toSize(), shown.devicePixelRatio(), QIcon::Disabled));
    icon.setIsMask(isTemplate);
    return icon;
}

QColor trayForeground(xcb::Connection& connection)
{
    const xcb_window_t tray = xcb::selectionOwner(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(connection.screenNumber()));
    if (tray == XCB_NONE)
        return defaultTrayForeground;
    // Foreground, error, warning, success: red, green, blue of 16 bits each.
    const auto colours = xcb::values32(connection, tray, "_NET_SYSTEM_TRAY_COLORS", XCB_ATOM_CARDINAL);
    if (!colours || colours->size() < 3)
        return defaultTrayForeground;
    return QColor::fromRgba64(static_cast<quint16>((*colours)[0]), static_cast<quint16>((*colours)[1]),
        static_cast<quint16>((*colours)[2]));
}

} // namespace quillmere::desktop
