#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/live/Xcb.h"

#include <QRect>

#include <optional>
#include <string>
#include <vector>

namespace quillmere::desktop {

// The displays of an X screen as RandR monitors, each with its rectangle in
// root-window pixels, matched to Qt's screens by name (Qt names its screens
// after the same monitors). Turns global points (y up) into root pixels and
// back; the scale is each screen's device pixel ratio.
class LiveDisplays {
public:
    struct Display {
        std::string name;
        QRect pixels;
    };

    // The monitors now; the whole root as one display when RandR lists none.
    static LiveDisplays read(xcb::Connection& connection);

    const std::vector<Display>& displays() const { return displays_; }

    // The screen's rectangle in root pixels; none when no display goes by its name.
    std::optional<QRect> pixels(const Screen& screen) const;
    // A rectangle of global points as root pixels, through the screen that
    // holds its middle (else the first).
    QRect toPixels(const Rect& points) const;
    // Root pixels as global points, through the display that holds their middle.
    Rect toPoints(const QRect& pixels) const;

private:
    struct Placed {
        Screen screen;
        QRect pixels;
    };
    const Placed* placedHolding(QPoint pixel) const;

    std::vector<Display> displays_;
    // The screens Qt knows that have a display.
    std::vector<Placed> placed_;
};

} // namespace quillmere::desktop
