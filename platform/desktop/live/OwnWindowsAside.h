#pragma once

#include "platform/desktop/live/Xcb.h"

#include <QPointer>
#include <QRect>

#include <vector>

class QWidget;

namespace quillmere::desktop {

// Takes this app's visible windows off the screen for the length of a grab,
// since a grab of the root cannot leave one client out: those over the area
// that are not let through are hidden, the window manager is given time to
// take their frames away (and a compositor one frame to repaint), and at
// the end they come back where they were, without taking the keyboard
// from the application in front. Tray icons stay; open menus and tool tips
// close.
class OwnWindowsAside {
public:
    // `area` is in Qt's global coordinates.
    OwnWindowsAside(xcb::Connection& connection, const QRect& area, const std::vector<const QWidget*>& letThrough);
    ~OwnWindowsAside();
    OwnWindowsAside(const OwnWindowsAside&) = delete;
    OwnWindowsAside& operator=(const OwnWindowsAside&) = delete;

private:
    struct Hidden {
        QPointer<QWidget> widget;
        QRect geometry;
        bool wasActive = false;
    };

    std::vector<Hidden> hidden_;
};

} // namespace quillmere::desktop
