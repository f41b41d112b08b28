#pragma once

#include "app/menubar/HiddenItemsModel.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <utility>
#include <vector>

// Where everything of the hidden-items ribbon stands and how it looks at
// rest, apart from any drawing: cards, rows, the fly-out path, the entrance
// stagger and the texts. Coordinates are the panel's, origin top left.
namespace quillmere::HiddenItemsLayout {

inline constexpr double cardWidth = HiddenItemsGeometry::cardWidth;
inline constexpr double cardHeight = HiddenItemsGeometry::cardHeight;
inline constexpr double gap = HiddenItemsGeometry::gap;
inline constexpr double columnPitch = cardWidth + gap;
inline constexpr double rowPitch = cardHeight + gap;
inline constexpr double headerHeight = 54;
inline constexpr double cornerRadius = 18;
inline constexpr double hintBarHeight = 40;
// A selected card lifts by this much.
inline constexpr double lift = 6;

// The ribbon's outline and frame, collapsed to a sliver or grown.
struct Ribbon {
    double width = 0, height = 0, radius = 0, shoulder = 0;
    double frameHeight = 0;
};
Ribbon ribbon(const HiddenItemsGeometry& geometry, bool expanded);

// Card indices cut into rows of up to seven.
std::vector<std::vector<int>> rows(int tiles);
// The card's resting rectangle (not lifted).
QRectF cardRect(int index, int tiles, const QSizeF& panel, double menuBar);
// The centre of a lifted card, where its fly-out starts.
QPointF cardCenter(int index, int tiles, const QSizeF& panel, double menuBar);
// The arrow's place in the menu bar, where the fly-out ends.
QPointF flightEnd(const QSizeF& panel, const HiddenItemsGeometry& geometry);

// Seconds before a card drops in: right to left, the right-most first.
double entranceDelay(int index, int tiles);

// One layer of the fly-out at a progress from 0 to 1.
struct FlightPose {
    double scale = 1;
    double rotation = 0;
    double opacity = 1;
    QPointF centre;
};
FlightPose flight(double progress, double lag, QPointF start, QPointF end);

// The trailing copies of the flying card: lag, fill and border opacity.
struct Ghost {
    double lag, fill, border;
};
std::vector<Ghost> ghosts();

// How a card looks at rest: scale about its centre, vertical offset,
// opacity; `mine` is the card being opened.
struct CardLook {
    double scale = 1;
    double offsetY = 0;
    double opacity = 1;
    bool selected = false;
};
CardLook cardLook(int index, const HiddenItemsModel& model);

// The colour of the aurora and the glow: the selected card's accent.
QColor panelTint(const HiddenItemsModel& model);
QColor defaultTint();

QString countText(int tiles);
QString emptyMessage(bool managerOn);
// Key chips and their labels, in order.
std::vector<std::pair<QString, QString>> hints(int tiles);
// The card's second line: its subtitle, else a place note, else a blank.
QString subtitle(const HiddenItemsModel::Tile& tile);

} // namespace quillmere::HiddenItemsLayout
