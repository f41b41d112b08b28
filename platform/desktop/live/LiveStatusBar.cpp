#include "platform/desktop/live/LiveStatusBar.h"

#include "platform/desktop/QtKeys.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/TrayImages.h"
#include "platform/desktop/live/TrayNotice.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

namespace quillmere::desktop {

namespace {
// The icon size most trays give.
constexpr double trayThickness = 24;
} // namespace

LiveStatusItem::LiveStatusItem(LiveStatusBar& bar, double length) : StatusItem(bar, length), bar_(bar)
{
    connect(&tray_, &QSystemTrayIcon::activated, this, &LiveStatusItem::activated);
}

std::optional<Rect> LiveStatusItem::frame() const
{
    const QRect placed = tray_.geometry();
    if (!placed.isValid() || placed.isEmpty())
        return std::nullopt;
    return screens::fromQt(QRectF(placed));
}

void LiveStatusItem::update()
{
    tray_.setIcon(trayIconFrom(image(), imageIsTemplate(), appearsDisabled(), bar_.foreground()));
    // Hosts show the tool tip as the item's name too, so the description
    // stands in for a missing one.
    tray_.setToolTip(toolTip().isEmpty() ? accessibilityDescription() : toolTip());
    if (tray_.contextMenu() != menu())
        tray_.setContextMenu(menu());
    // An item without a picture has nothing to show in a tray.
    tray_.setVisible(isVisible() && !image().isNull());
}

void LiveStatusItem::activated(QSystemTrayIcon::ActivationReason reason)
{
    const ModifierFlags modifiers = modifiersFromQt(QGuiApplication::queryKeyboardModifiers());
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        performClick(StatusItemEvent::Type::leftMouseUp, modifiers);
        break;
    case QSystemTrayIcon::Context:
        // An XEmbed icon (it has a place) opens its menu itself; a
        // StatusNotifierItem's host asks for the menu only when it cannot
        // show the exported one.
        if (!menu() || !frame())
            performClick(StatusItemEvent::Type::rightMouseUp, modifiers);
        break;
    default:
        break;
    }
}

LiveStatusBar::LiveStatusBar(std::chrono::milliseconds trayWait) : trayWait_(trayWait) {}

LiveStatusBar::~LiveStatusBar()
{
    delete notice_.data();
}

StatusItem* LiveStatusBar::statusItem(double length)
{
    items_.push_back(std::make_unique<LiveStatusItem>(*this, length));
    if (!lookedForTray_) {
        lookedForTray_ = true;
        // A panel starting with the session may come a moment after us.
        QTimer::singleShot(trayWait_, this, &LiveStatusBar::lookForTray);
    }
    return items_.back().get();
}

void LiveStatusBar::removeStatusItem(StatusItem* item)
{
    std::erase_if(items_, [item](const std::unique_ptr<LiveStatusItem>& own) { return own.get() == item; });
}

double LiveStatusBar::thickness() const
{
    for (const auto& item : items_)
        if (const auto placed = item->frame())
            return placed->size.height;
    return trayThickness;
}

std::vector<StatusItem*> LiveStatusBar::items() const
{
    std::vector<StatusItem*> list;
    for (const auto& item : items_)
        list.push_back(item.get());
    return list;
}

QColor LiveStatusBar::foreground()
{
    if (!connection_)
        connection_ = xcb::Connection::open();
    if (!connection_ || connection_->broken())
        return defaultTrayForeground;
    connection_->discardEvents();
    return trayForeground(*connection_);
}

void LiveStatusBar::lookForTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable() || notice_)
        return;
    QPixmap icon;
    for (const auto& item : items_)
        if (!item->image().isNull()) {
            icon = item->image();
            break;
        }
    auto* notice = new TrayNotice(icon);
    notice_ = notice;
    notice->show();
}

} // namespace quillmere::desktop
