#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QPaintDevice;
class QPainter;

// Text drawing shared by the shelf's painted views: fonts in points of the
// device drawn on, and wrapped text cut to a number of lines.
namespace quillmere::shelftext {

// Weights on the platform's scale.
inline constexpr double regular = 0;
inline constexpr double medium = 0.23;
inline constexpr double semibold = 0.3;
inline constexpr double bold = 0.4;
inline constexpr double heavy = 0.56;
inline constexpr double black = 0.62;

QFont font(double points, double weight, const QPaintDevice* device);
QFont mono(double points, double weight, const QPaintDevice* device);

// Draws the text wrapped into the rectangle's width, at most `maxLines`
// lines, the last one cut with "…" when more follows (or cut in the middle
// when `middle`); returns the height used.
double paintLines(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
                  int maxLines, bool middle = false);

// The height `paintLines` would use.
double linesHeight(const QString& text, const QFont& font, double width, int maxLines);

// One line, cut at the end to fit `width`; returns the width used.
double paintLine(QPainter& painter, QPointF topLeft, double width, const QString& text, const QFont& font,
                 const QColor& colour);

// A colour at an opacity; white at an opacity.
QColor withAlpha(QColor colour, double opacity);
inline QColor white(double opacity) { return withAlpha(Qt::white, opacity); }

// A system symbol in one colour filling `box`, turned by `degrees` about its centre.
void paintSymbol(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour, double degrees = 0);

// The symbols one view draws again and again: each is rendered once for its
// size, colour and pixel ratio, as rendering one reads its whole drawing.
class SymbolCache {
public:
    void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& colour, double degrees = 0);

private:
    struct Entry {
        std::string name;
        double points = 0;
        QRgb colour = 0;
        double ratio = 0;
        QPixmap pixmap;
    };
    std::vector<Entry> entries_;
};

} // namespace quillmere::shelftext
