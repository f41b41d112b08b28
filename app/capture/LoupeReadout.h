#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QPaintDevice;
class QPainter;
class QRectF;

// The strip under the pointer loupe: the colour's hex and the centre
// pixel's position, in the medium system face with figures of one width.
// A text too long for the strip (a wide hex, five-figure positions) is set
// smaller rather than run past its end.
namespace quillmere::loupeReadout {

inline constexpr double fontPoints = 10;
// The text starts after the swatch and ends no nearer the strip's end than
// the swatch is to its start.
inline constexpr double textInset = 20;
inline constexpr double endInset = 5;

// "#RRGGBB   x, y"; no hex when the pixel could not be read.
QString text(const std::optional<QString>& hex, qint64 x, qint64 y);
// The width the text may take in a strip that wide.
double room(double stripWidth);
// The font the text is drawn with on that device.
QFont font(const QString& text, double stripWidth, const QPaintDevice* device);
// Draws the text in the strip (Qt's coordinates), centred on its height.
void draw(QPainter& painter, const QRectF& strip, const QString& text);

} // namespace quillmere::loupeReadout
