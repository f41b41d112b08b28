#include "platform/desktop/live/OwnWindowsAside.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>

namespace quillmere::desktop {

namespace {

// How long a window manager gets to take a frame away.
constexpr int frameTimeoutMs = 250;
// One frame of a compositor at 60 Hz, and a little.
constexpr unsigned long compositorFrameMs = 20;
// Time for other clients to repaint what our windows uncovered.
constexpr unsigned long exposureMs = 40;

bool staysForGrabs(const QWidget& widget)
{
    // A tray icon is a window of ours embedded in the tray: hiding it would
    // take it out of the tray.
    return widget.inherits("QSystemTrayIconSys") || widget.windowType() == Qt::Desktop;
}

bool viewable(xcb::Connection& connection, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection.get(), xcb_get_window_attributes(connection.get(), window), &error));
    std::free(error);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A shaped window (a ring around the area, say) is in the way only where
// its shape is.
bool overlaps(const QWidget& widget, const QRect& area)
{
    if (!widget.frameGeometry().intersects(area))
        return false;
    const QRegion shape = widget.mask();
    return shape.isEmpty() || shape.translated(widget.geometry().topLeft()).intersects(area);
}

} // namespace

OwnWindowsAside::OwnWindowsAside(xcb::Connection& connection, const QRect& area,
    const std::vector<const QWidget*>& letThrough)
{
    std::vector<xcb_window_t> frames;
    const QWidget* active = QApplication::activeWindow();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || staysForGrabs(*widget) || !overlaps(*widget, area))
            continue;
        if (std::find(letThrough.begin(), letThrough.end(), widget) != letThrough.end())
            continue;
        frames.push_back(xcb::topLevelOf(connection, static_cast<xcb_window_t>(widget->winId())));
        // An open menu or tool tip closes for good, as a click elsewhere would close it.
        const Qt::WindowType type = widget->windowType();
        if (type != Qt::Popup && type != Qt::ToolTip)
            hidden_.push_back({widget, widget->geometry(), widget == active});
        widget->hide();
    }
    if (frames.empty())
        return;
    // Our unmaps leave on Qt's connection; the frames go when the window
    // manager has seen them.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb::sync(x11->connection());
    const QDeadlineTimer deadline(frameTimeoutMs);
    for (const xcb_window_t frame : frames)
        while (frame != XCB_NONE && viewable(connection, frame) && !deadline.hasExpired())
            QThread::msleep(1);
    // What lay under our windows repaints now: a compositor in its next
    // frame, the other clients when their exposures reach them.
    QThread::msleep(xcb::compositing(connection) ? compositorFrameMs : exposureMs);
}

OwnWindowsAside::~OwnWindowsAside()
{
    for (const Hidden& entry : hidden_) {
        QWidget* widget = entry.widget;
        if (!widget)
            continue;
        const bool quiet = widget->testAttribute(Qt::WA_ShowWithoutActivating);
        widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        // An explicit place keeps the window manager from placing it anew.
        widget->setGeometry(entry.geometry);
        widget->show();
        widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
        if (entry.wasActive)
            widget->activateWindow();
    }
}

} // namespace quillmere::desktop
