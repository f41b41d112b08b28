#pragma once

#include "core/menubar/MenuBarLayout.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <optional>
#include <string>
#include <vector>

class QPainter;
class QRectF;

namespace quillmere {

// A recognisable picture and an accent colour for any menu bar item: the
// owning application's icon, or for the system's hosts a symbol on a tinted
// tile. Caches per application for the life of the process; main thread only.
namespace MenuBarItemIcon {

// The symbol of a system item whose label names a known function.
std::optional<std::string> systemSymbol(const MenuBarLayout::Item& item);
// Where the application behind the item lives.
std::optional<std::string> appPath(const MenuBarLayout::Item& item);
std::optional<QIcon> appIcon(const MenuBarLayout::Item& item);
QColor tint(const MenuBarLayout::Item& item);

// The location of a running application with a user interface of that name.
std::optional<std::string> runningApp(const std::string& name);
// The outermost application bundle holding the path.
std::optional<std::string> enclosingApp(const std::string& path);
// The accent of an icon: its saturated, bright pixels count most.
std::optional<QColor> vividColor(const QImage& icon);

// Of the bitmaps an item publishes, the one to draw a square of that many
// pixels with: the smallest that needs no enlarging, else the largest.
const QImage* bestBitmap(const std::vector<QImage>& bitmaps, int pixels);

// Draws the item's picture filling the square.
void paint(QPainter& painter, const QRectF& square, const MenuBarLayout::Item& item);
QPixmap picture(const MenuBarLayout::Item& item, double size, double devicePixelRatio);

} // namespace MenuBarItemIcon
} // namespace quillmere
