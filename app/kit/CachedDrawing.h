#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <span>

class QPainter;

namespace quillmere {

// A view's drawing of itself kept as a picture while what it shows stays
// the same: a view repainted because something moves beneath it puts the
// picture down instead of laying out its text again.
class CachedDrawing {
public:
    // Where the drawing runs: here, or on a pool thread (`drawInOnePiece`)
    // for a large picture that holds no pixmap.
    enum class Thread { caller, pool };

    // Draws `draw` into the picture when `look` (everything the drawing
    // depends on) or the size or pixel ratio changed, then puts it down at
    // the origin.
    void paint(QPainter& painter, QSizeF size, const QString& look, const std::function<void(QPainter&)>& draw);
    // The same for `area` of the view, drawn in the view's coordinates; the
    // picture starts on a whole device pixel, so it is put down as it is.
    void paint(QPainter& painter, const QRectF& area, const QString& look, const std::function<void(QPainter&)>& draw,
               Thread thread = Thread::caller);
    // The next paint draws anew.
    void clear() { picture_ = {}; }

    // A look made of figures.
    static QString look(std::span<const double> figures);

private:
    QImage picture_;
    QPointF origin_;
    QString look_;
};

} // namespace quillmere
