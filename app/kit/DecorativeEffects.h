#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// The shared look of the shelf and the hidden-items panel: a notch-like
// ribbon, a drifting aurora with grain over it, a light running round card
// edges, a gleam sweeping across and a burst of sparks. Each only draws,
// for a given time, so the owner decides when to repaint.
namespace quillmere::effects {

// The ribbon hanging from the rectangle's top edge, centred on its middle,
// with rounded bottom corners and top corners that flare out.
QPainterPath ribbonPath(const QRectF& rect, double width, double height, double radius, double shoulder);

// A soft shadow of the shape: blurred over about `radius` points, moved by
// `offset`.
void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, double radius, QPointF offset);

// The same shadow, blurred again only when the shape or its look change: for
// a view that repaints a still shadow many times. Nothing is drawn within
// `covered`, where an opaque body will lie over it.
class SoftShadow {
public:
    void paint(QPainter& painter, const QPainterPath& shape, const QColor& colour, double radius, QPointF offset,
        const QRectF& covered = {});

private:
    QPainterPath shape_;
    QColor colour_;
    double radius_ = -1;
    QPointF offset_;
    QImage image_;
    QRectF area_;
};

// A blurred copy: the picture at a fraction of its pixels, with a pixel
// ratio that draws it at its old size, stretched smoothly.
QImage softened(const QImage& image, double radius);

// Runs `draw`, a drawing into pictures of its own, on one of the
// application's pool threads and waits for it, or runs it here when none is
// free. Qt splits every fill of more than a few dozen spans across its pool
// unless it already runs on a pool thread; for the small areas an effect
// repaints many times a second, handing those pieces over costs more than
// the drawing.
void drawInOnePiece(const std::function<void()>& draw);

// Puts a picture down at `at` in bands of a few dozen rows: Qt hands a
// taller one to its pool in pieces, which for a repaint many times a second
// costs more than the copy.
void drawImageInBands(QPainter& painter, QPointF at, const QImage& image);

// Seconds since 1 January 2001, the clock the effects are timed by.
double referenceSeconds();

// Four blurred colour blobs drifting with time t (seconds).
void paintAurora(QPainter& painter, const QSizeF& size, const QColor& tint, double t);

// The aurora of one view: it drifts in ten steps a second, and each step is
// drawn once, small, then stretched over the area. Its blobs move a pixel or
// two a step, too little to see the steps, and every step repaints the
// whole ribbon.
class Aurora {
public:
    static constexpr double framesPerSecond = 10;
    // The drift's moment shown at time t.
    static double frameTime(double t);

    void paint(QPainter& painter, const QSizeF& size, const QColor& tint, double t);

private:
    QImage canvas_;
    QSizeF size_;
    QColor tint_;
    double time_ = -1;
};

// The same faint specks on every drawing of one size.
std::vector<QPointF> grainSpecks(const QSizeF& size);
void paintGrain(QPainter& painter, const QSizeF& size);

// The grain of one view, kept as a picture while its size stays.
class Grain {
public:
    void paint(QPainter& painter, const QSizeF& size);

private:
    QImage image_;
    // The size with the specks' place within a device pixel.
    QSizeF size_;
    QSizeF pending_;
    double ratio_ = 0;
};

// One frame of a burst, `elapsed` seconds after it started.
struct SparkFrame {
    struct Particle {
        QPointF centre;
        double radius = 0;
        bool white = false;
    };
    std::vector<Particle> particles;
    double opacity = 0;
    double ringRadius = 0;
    double ringWidth = 0;
};
// None once the burst is over.
std::optional<SparkFrame> sparkFrame(const QSizeF& size, int count, double duration, double elapsed);
void paintSparkBurst(QPainter& painter, const QSizeF& size, const QColor& colour, int count, double duration,
    double elapsed);

// The angle the edge light starts at, turning 110° a second.
double edgeLightAngle(double t);
void paintEdgeLight(QPainter& painter, const QRectF& rect, const QColor& colour, double cornerRadius, double t);

// The edge light of one view, drawn many times a second: the outlines of
// its line and glow are worked out once per rectangle, and each frame fills
// them into a picture of its own, put down in one piece.
class EdgeLight {
public:
    void paint(QPainter& painter, const QRectF& rect, const QColor& colour, double cornerRadius, double t);

private:
    QRectF rect_;
    double radius_ = -1;
    QPainterPath glow_;
    QPainterPath line_;
    // The glow where the painter put it last, and the frame drawn over it.
    QImage glowPicture_;
    QTransform placed_;
    QColor colour_;
    QImage frame_;
};

// A diagonal gleam at `offset` (a fraction of the width) across the area.
void paintLightSweep(QPainter& painter, const QSizeF& size, double offset);

// The gleam's run: from just outside the leading edge to past the trailing
// one in 0.75 s, eased out, started again by each new trigger.
class LightSweep {
public:
    static constexpr double startOffset = -1.2;
    static constexpr double endOffset = 1.6;
    static constexpr double seconds = 0.75;

    // Shown for the first time, or with a trigger: runs when it is new.
    void show(int trigger, double now);
    double offset(double now) const;
    bool running(double now) const { return started_ && now - *started_ < seconds; }
    // Ends a run under way; the trigger is kept.
    void finish() { started_.reset(); }

private:
    std::optional<int> trigger_;
    std::optional<double> started_;
};

} // namespace quillmere::effects
