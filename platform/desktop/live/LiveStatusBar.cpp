#include "platform/desktop/live/LiveStatusBar.h"

#include "platform/desktop/QtKeys.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/LiveDisplays.h"
#include "platform/desktop/live/ShmGrabber.h"
#include "platform/desktop/live/TrayImages.h"
#include "platform/desktop/live/TrayNotice.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>

#include <cstdlib>
#include <utility>

namespace quillmere::desktop {

namespace {

// The icon size most trays give.
constexpr double trayThickness = 24;

// The windows Qt makes for icons in an XEmbed tray.
QList<QWidget*> iconWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QSystemTrayIconSys"))
            windows.append(widget);
    return windows;
}

// A viewable window on the root: its rectangle in pixels and its depth.
struct Placed {
    QRect rect;
    std::uint8_t depth = 0;
};

std::optional<Placed> placeOnRoot(xcb::Connection& x, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x.get(), xcb_get_window_attributes(x.get(), window), &error));
    std::free(std::exchange(error, nullptr));
    const xcb::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), window), &error));
    std::free(std::exchange(error, nullptr));
    const xcb::Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(x.get(), xcb_translate_coordinates(x.get(), window, x.root(), 0, 0), &error));
    std::free(error);
    if (!attributes || !geometry || !place || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    return Placed{QRect(place->dst_x, place->dst_y, geometry->width, geometry->height), geometry->depth};
}

} // namespace

LiveStatusItem::LiveStatusItem(LiveStatusBar& bar, double length) : StatusItem(bar, length), bar_(bar)
{
    connect(&tray_, &QSystemTrayIcon::activated, this, &LiveStatusItem::activated);
    // A tray docks an icon in a few steps (reparent, move, resize, map):
    // look once it has settled.
    trayLook_.setSingleShot(true);
    trayLook_.setInterval(100);
    connect(&trayLook_, &QTimer::timeout, this, &LiveStatusItem::lookAtTray);
}

std::optional<Rect> LiveStatusItem::frame() const
{
    // Qt's own geometry of a docked icon ignores the tray it sits in: ask X.
    if (!trayWindow_)
        return std::nullopt;
    return bar_.frameOfIcon(static_cast<xcb_window_t>(trayWindow_->winId()));
}

void LiveStatusItem::update()
{
    // A tray that names its foreground wants it, docked or not.
    if (const auto named = bar_.namedForeground())
        ink_ = named;
    tray_.setIcon(trayIconFrom(image(), imageIsTemplate(), appearsDisabled(), ink_));
    // Hosts show the tool tip as the item's name too, so the description
    // stands in for a missing one.
    tray_.setToolTip(toolTip().isEmpty() ? accessibilityDescription() : toolTip());
    if (tray_.contextMenu() != menu())
        tray_.setContextMenu(menu());
    // An item without a picture has nothing to show in a tray.
    const bool shown = isVisible() && !image().isNull();
    if (shown == tray_.isVisible())
        return;
    if (!shown) {
        tray_.setVisible(false);
        return;
    }
    // Showing makes the window an XEmbed tray docks, when there is one.
    const QList<QWidget*> before = iconWindows();
    tray_.setVisible(true);
    for (QWidget* window : iconWindows())
        if (!before.contains(window)) {
            trayWindow_ = window;
            window->installEventFilter(this);
            // A tray may dock the window where it already stands: no move
            // or resize then tells us it is there.
            lookTries_ = 0;
            trayLook_.start();
        }
}

bool LiveStatusItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == trayWindow_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            trayLook_.start();
            break;
        default:
            break;
        }
    }
    return StatusItem::eventFilter(watched, event);
}

void LiveStatusItem::lookAtTray()
{
    if (!trayWindow_ || !tray_.isVisible())
        return;
    const auto window = static_cast<xcb_window_t>(trayWindow_->winId());
    // Not docked yet: look again shortly, for as long as a tray takes to dock.
    constexpr int triesWhileDocking = 50;
    if (!bar_.frameOfIcon(window)) {
        if (++lookTries_ < triesWhileDocking)
            trayLook_.start();
        return;
    }
    const auto ink = bar_.inkFor(window);
    if (!ink || ink == ink_)
        return;
    ink_ = ink;
    update();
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

xcb::Connection* LiveStatusBar::connection()
{
    if (connection_ && connection_->broken())
        connection_.reset();
    if (!connection_)
        connection_ = xcb::Connection::open();
    if (connection_)
        connection_->discardEvents();
    return connection_.get();
}

std::optional<QColor> LiveStatusBar::namedForeground()
{
    xcb::Connection* x = connection();
    return x ? trayForeground(*x) : std::nullopt;
}

std::optional<QColor> LiveStatusBar::inkFor(xcb_window_t window)
{
    xcb::Connection* x = connection();
    if (!x)
        return std::nullopt;
    if (const auto named = trayForeground(*x))
        return named;
    // The root's pixels over a window of another depth (a tray with a
    // translucent visual) are undefined: such a tray gets the plate.
    const auto place = placeOnRoot(*x, window);
    if (!place || place->depth != x->screen().root_depth)
        return std::nullopt;
    // The icon leaves its outermost pixels clear: there the screen shows
    // the tray, whatever the tray paints itself with.
    std::optional<QColor> background;
    try {
        ShmGrabber grabber(*x);
        background = ringColour(grabber.grab(x->root(), place->rect));
    } catch (const ScreenCaptureError&) {
        return std::nullopt;
    }
    return background ? std::optional<QColor>(inkAgainst(*background)) : std::nullopt;
}

std::optional<Rect> LiveStatusBar::frameOfIcon(xcb_window_t window)
{
    xcb::Connection* x = connection();
    if (!x)
        return std::nullopt;
    const auto place = placeOnRoot(*x, window);
    if (!place)
        return std::nullopt;
    return LiveDisplays::read(*x).toPoints(place->rect);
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
