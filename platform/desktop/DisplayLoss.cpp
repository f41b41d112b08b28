#include "platform/desktop/DisplayLoss.h"

#include "platform/desktop/live/Xcb.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <glib.h>
#include <xcb/xcb.h>

namespace quillmere::desktop {

namespace {

// Xlib's default handling of a broken display, which Qt's handler calls,
// prints and ends the process; the app ends by itself instead.
int passOver(Display*)
{
    return 0;
}
void carryOn(Display*, void*) {}

} // namespace

// Qt's event loop runs on GLib's default context on the main thread, where
// Qt reads its X events through a source of default priority; this one,
// ready as soon as the connection has broken, comes first and keeps Qt's
// from running (Qt's would end the process there).
struct DisplayLoss::Source {
    GSource base;
    DisplayLoss* owner;

    static gboolean prepare(GSource*, gint* timeout)
    {
        *timeout = -1;
        return displayGone();
    }
    static gboolean check(GSource*) { return displayGone(); }
    static gboolean dispatch(GSource* source, GSourceFunc, gpointer)
    {
        DisplayLoss* owner = reinterpret_cast<Source*>(source)->owner;
        if (!owner->told_) {
            owner->told_ = true;
            xcb::log.info("X11: the display went away");
            emit owner->lost();
        }
        return G_SOURCE_CONTINUE;
    }

    static inline GSourceFuncs functions{&prepare, &check, &dispatch, nullptr, nullptr, nullptr};
};

DisplayLoss::DisplayLoss(QObject* parent) : QObject(parent)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    if (Display* display = x11->display()) {
        XSetIOErrorHandler(&passOver);
        XSetIOErrorExitHandler(display, &carryOn, nullptr);
    }
    GSource* source = g_source_new(&Source::functions, sizeof(Source));
    reinterpret_cast<Source*>(source)->owner = this;
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_attach(source, g_main_context_default());
    source_ = reinterpret_cast<Source*>(source);
}

DisplayLoss::~DisplayLoss()
{
    if (!source_)
        return;
    g_source_destroy(&source_->base);
    g_source_unref(&source_->base);
}

bool DisplayLoss::displayGone()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
}

} // namespace quillmere::desktop
