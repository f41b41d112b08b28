#include "platform/desktop/live/StaleFocusRepair.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace quillmere::desktop::live {

namespace {

void repair(WId focused)
{
    const QWindow* window = QGuiApplication::focusWindow();
    if (!window || window->winId() != focused || QApplication::activePopupWidget())
        return;
    QWidget* widget = QWidget::find(focused);
    if (!widget || !widget->isVisible())
        return;
    if (QApplication::activeWindow() != widget->window())
        QApplication::setActiveWindow(widget->window());
}

} // namespace

StaleFocusRepair::StaleFocusRepair()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

StaleFocusRepair::~StaleFocusRepair()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool StaleFocusRepair::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
        return false;
    const auto* focusIn = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    // Qt itself ignores the focus the pointer only passes through.
    if (focusIn->detail == XCB_NOTIFY_DETAIL_POINTER)
        return false;
    // Looked at once Qt has handled the event.
    const WId window = focusIn->event;
    QTimer::singleShot(0, QCoreApplication::instance(), [window] { repair(window); });
    return false;
}

} // namespace quillmere::desktop::live
