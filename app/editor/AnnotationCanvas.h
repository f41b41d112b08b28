#pragma once

#include "core/capture/Annotation.h"
#include "core/capture/AnnotationEdit.h"
#include "core/capture/AnnotationTool.h"
#include "core/capture/RectMath.h"
#include "platform/desktop/VirtualKeys.h"

#include <QImage>
#include <QPointer>
#include <QPointF>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;

namespace quillmere {

class AnnotationModel;
class CanvasTextField;

// The view in which the user marks up one picture. It fits the picture (or
// the framed canvas of a background) into its size, draws it from the model
// at every repaint and turns presses, drags and keys into model changes. It
// keeps only the state of the gesture under way; the model owns the
// document and its undo. Main thread only.
class AnnotationCanvas : public QWidget {
    Q_OBJECT

public:
    explicit AnnotationCanvas(AnnotationModel& model, QWidget* parent = nullptr);
    ~AnnotationCanvas() override;

    AnnotationModel& model() const { return model_; }

    // How the picture lies in the view: `scale` view points per pixel,
    // `origin` the view point of picture pixel (0, 0), `canvasOrigin` that of
    // the framed canvas's top-left corner. Worked out afresh at every use.
    struct Fit {
        double scale = 1;
        QPointF origin;
        QPointF canvasOrigin;
    };
    Fit fit() const;

    // Closes the open text field and applies what was typed; nothing
    // without one. Commands that take the finished picture call it first.
    void commitText();
    // The open in-place text field, if any.
    QLineEdit* textField() const;

    // Seconds the last watermark preview took to draw, from a monotonic clock.
    double lastWatermarkDrawTime() const { return lastWatermarkDrawTime_; }

    // The one-letter tool keys.
    static const std::map<std::string, AnnotationTool>& toolKeys();
    // The style slot (0…3) the digits 1 to 4 choose without Shift, Control,
    // Option or Command; none for anything else.
    static std::optional<int> styleSlot(const std::string& key, desktop::ModifierFlags modifiers);

    QSize sizeHint() const override;

public slots:
    // The main menu's Undo and Redo reach the focused widget by these names;
    // they take the key chords before the window's own shortcuts can.
    void undo();
    void redo();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Gesture;
    struct Layers;
    struct WatermarkArea {
        Rect area;                  // picture or canvas pixels
        std::optional<Rect> picture; // the picture inside a canvas area
        QRectF view;
    };

    // Geometry.
    QPointF toView(Point pixel, const Fit& f) const;
    QRectF toView(const Rect& pixels, const Fit& f) const;
    Point toPicture(QPointF view, const Fit& f) const; // clamped into the visible part
    double tolerance(const Fit& f) const;
    WatermarkArea watermarkAreaInView(const Fit& f) const;
    std::optional<QRectF> watermarkFrameInView(const Fit& f) const;

    // Drawing.
    const QImage& baseLayer(const Fit& f);
    void paint(QPainter& painter, const QRegion& region, const Fit& f, const QImage& base);
    void drawWatermark(QPainter& painter, const Fit& f);
    QRectF watermarkLayerArea(const Fit& f) const; // area pixels the preview layer covers
    QRectF watermarkLayerView(const Fit& f) const;
    void drawOverlays(QPainter& painter, const Fit& f);
    std::vector<AnnotationRef> marksToDraw() const;

    // What to repaint.
    void followModel();
    void followEdit();
    QRectF paintedInView(const Annotation& mark, const Fit& f) const;
    void setDraft(std::optional<Annotation> draft);
    void updateCursor(QPointF p);

    // Pointer.
    void press(QPointF p, desktop::ModifierFlags modifiers, int clicks);
    bool beginGrab(Point q, const Fit& f);
    void beginCrop(Point q, const Fit& f);
    void dragTo(QPointF p, desktop::ModifierFlags modifiers);
    void release();
    void settleWatermark();

    // Keys and fields.
    bool handleKey(const QKeyEvent& event);
    void applyStyleSlot(int slot);
    void beginText(Point at, const std::string& text, std::optional<double> size, std::optional<DocumentColor> color);
    void beginRetext(Point at);
    void openField(CanvasTextField* field, const QRectF& frame);
    void cancelText();
    void closeField(CanvasTextField* field);

    AnnotationModel& model_;
    std::unique_ptr<Gesture> gesture_;
    std::unique_ptr<Layers> layers_;
    QPointer<CanvasTextField> editor_;
    double lastWatermarkDrawTime_ = 0;
};

} // namespace quillmere
