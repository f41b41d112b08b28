#pragma once

#include "core/capture/Annotation.h"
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Gesture;
    struct Layers;

    AnnotationModel& model_;
    std::unique_ptr<Gesture> gesture_;
    std::unique_ptr<Layers> layers_;
    QPointer<CanvasTextField> editor_;
    double lastWatermarkDrawTime_ = 0;
};

} // namespace quillmere
