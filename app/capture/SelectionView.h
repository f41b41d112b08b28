#pragma once

#include "app/capture/Selection.h"
#include "core/capture/ScreenColor.h"
#include "core/support/Bitmap.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace quillmere {

class SelectionSession;

// One screen of the overlay: the frozen picture, the dimming, the dragged
// rectangle or the hovered window with its size, the remembered area, the
// hint, the loupe, the ruler and the colour inspector. Works in its own
// points with y up (origin at the bottom-left corner); Qt positions are
// flipped once per event.
class SelectionView final : public QWidget {
    Q_OBJECT
public:
    struct Target {
        std::uint32_t number = 0;
        Rect rect;
    };
    struct Measurement {
        Point start;
        Point end;
    };

    SelectionView(desktop::ScreenShot shot, std::vector<Target> targets, SelectionSession* session, QWidget* parent = nullptr);

    const desktop::ScreenShot& shot() const { return shot_; }
    const Bitmap& bitmap() const { return bitmap_; }
    std::optional<Rect> ghost() const { return ghost_; }
    void setGhost(std::optional<Rect> rect);

    // The frozen colour under the pointer right now.
    std::optional<ScreenColor> currentColour() const;
    // The last pointer position seen here, in view points.
    std::optional<Point> pointer() const { return pointer_; }
    // The frozen picture's pixel under a view point.
    Point pixelAt(Point point) const;

    std::optional<Rect> selection() const { return selection_; }
    std::optional<Target> hovered() const { return hovered_; }
    std::optional<Measurement> measurement() const { return measurement_; }

    void updateHover();
    // Forgets the press, the rectangle, the ruler and the hovered window.
    void clearInteraction();

    // The press handling, in view points; the mouse events call these.
    void press(Point point, bool option);
    void drag(Point point, bool shift, bool option);
    void release(Point point, bool shift, bool option);
    void move(Point point);

    // The readout's box size for lines of text; with the lens it is at
    // least 144 points each way.
    static Size readoutSize(int lineCount, double widestLine, bool magnify);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Size boundsSize() const;
    Rect bounds() const;
    double scaleX() const;
    QRectF qtRect(const Rect& rect) const;
    QPointF toQtPoint(double x, double y) const;
    Point viewPoint(QPointF position) const;
    SelectionMode mode() const;
    bool magnifierShown() const;
    // What a pointer move may change outside the cut-out: loupe or inspector.
    QRect movingPart() const;

    void drawGhost(QPainter& painter, const Rect& rect);
    void drawHint(QPainter& painter);
    void drawSizeLabel(QPainter& painter, const Rect& rect);
    void drawLoupe(QPainter& painter, Point at, std::optional<Point> lensOrigin);
    void drawReadout(QPainter& painter, const QStringList& lines, std::optional<Point> near, bool magnify);
    void drawRuler(QPainter& painter);
    void drawInspector(QPainter& painter);

    desktop::ScreenShot shot_;
    std::optional<Rect> ghost_;
    QImage frozen_;
    Bitmap bitmap_;
    std::vector<Target> targets_;
    QPointer<SelectionSession> session_;
    std::optional<Measurement> measurement_;
    std::optional<Point> dragStart_;
    std::optional<Rect> selection_;
    std::optional<Target> hovered_;
    std::optional<Point> pointer_;
};

} // namespace quillmere
