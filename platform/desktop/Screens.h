#pragma once

#include "platform/desktop/Geometry.h"

#include <QPointF>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QScreen;

namespace quillmere::desktop {

// One display, in global points (y up).
struct Screen {
    std::string name;
    Rect frame;
    // The frame without the menu bar (and what else the session reserves).
    Rect visibleFrame;
    double backingScale = 1;
    // The display's own number: a hash of its output name and serial, the
    // same after a restart or a re-plug; never 0 and never a list index.
    std::uint32_t displayID = 0;

    friend bool operator==(const Screen&, const Screen&) = default;
};

// The attached screens in the system's order: the primary one first.
namespace screens {

// Height of the menu bar the simulated desktop keeps at the top of every screen.
inline constexpr double simulatedMenuBarHeight = 24;

std::vector<Screen> all();
std::optional<Screen> main();
// The first screen whose frame holds the pointer, else the main screen;
// none only when no screen is attached.
std::optional<Screen> underPointer();
Point pointerLocation();

// Conversions between global points (y up) and Qt's global coordinates
// (y down, origin at the primary screen's top-left).
Point fromQt(QPointF point);
QPointF toQt(Point point);
Rect fromQt(const QRectF& rect);
QRect toQt(const Rect& rect);

// A position inside a widget of that height, in the widget's own points
// with y up (origin at its bottom-left corner), and back.
Point fromQtLocal(QPointF point, double height);
QPointF toQtLocal(Point point, double height);

QScreen* qtScreen(const Screen& screen);

// The number of the display with that output name and serial (EDID
// manufacturer, model and serial number; empty when it has none).
std::uint32_t displayIDFor(std::string_view outputName, std::string_view serial);

} // namespace screens

} // namespace quillmere::desktop
