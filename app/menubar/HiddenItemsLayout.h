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

// The ribbon's outline and frame, collapsed to a sliver or grown, with the
// shadow under it and how far it stands off the arrow's centre.
struct Ribbon {
    double width = 0, height = 0, radius = 0, shoulder = 0;
    double frameHeight = 0;
    double shift = 0;
    double shadowOpacity = 0, shadowRadius = 0;
};
Ribbon ribbon(const HiddenItemsGeometry& geometry, bool expanded);
// On the way between the two: 0 collapsed, 1 grown (a spring may go past).
Ribbon ribbon(const HiddenItemsGeometry& geometry, double grown);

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

// How far a card has come in each of its motions, 0 to 1: lifted as the
// selection, dimmed while another is opened, dropped in with the content.
struct CardProgress {
    double lift = 0;
    double busy = 0;
    double enter = 0;
};
// Where each motion ends for the model as it is.
CardProgress restingProgress(int index, const HiddenItemsModel& model);
// Whether the card is the selected one and not the one being opened.
bool selectedLook(int index, const HiddenItemsModel& model);

// How a card looks: scale about its centre, vertical offset, opacity and
// blur; `selected` is its face's state.
struct CardLook {
    double scale = 1;
    double offsetY = 0;
    double opacity = 1;
    double blur = 0;
    bool selected = false;
};
CardLook cardLook(int index, const HiddenItemsModel& model);
CardLook cardLook(int index, const HiddenItemsModel& model, const CardProgress& progress);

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
