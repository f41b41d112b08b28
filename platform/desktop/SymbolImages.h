#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <string_view>

namespace quillmere::desktop {

// The system symbol image of that name ("checkmark", "doc.on.doc",
// "pin.fill", …), drawn from the vendored icon set in the text colour of
// the widget's palette (dimmed when disabled); a null icon for a name the
// table lacks. A name ending in ".fill" takes the filled picture where the
// set has one.
QIcon systemSymbol(std::string_view name);

// The symbol as a picture of that many pixels in one colour; a null image
// for an unknown name. Safe on any thread (no widgets, no pixmaps).
QImage symbolImage(std::string_view name, QSize pixels, const QColor& color);

// The symbol, `points` square, in one colour, sharp at the pixel ratio
// (GUI thread). A null pixmap for an unknown name.
QPixmap symbolPixmap(std::string_view name, double points, const QColor& color, double devicePixelRatio);

// Whether the table has the name.
bool hasSymbol(std::string_view name);

} // namespace quillmere::desktop
