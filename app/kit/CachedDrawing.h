#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace quillmere {

// A view's drawing of itself kept as a picture while what it shows stays
// the same: a view repainted because something moves beneath it puts the
// picture down instead of laying out its text again.
class CachedDrawing {
public:
    // Draws `draw` into the picture when `look` (everything the drawing
    // depends on) or the size or pixel ratio changed, then puts it down at
    // the origin.
    void paint(QPainter& painter, QSizeF size, const QString& look, const std::function<void(QPainter&)>& draw);
    // The next paint draws anew.
    void clear() { picture_ = {}; }

private:
    QImage picture_;
    QString look_;
};

} // namespace quillmere
