#pragma once

#include "app/editor/AnnotationActions.h"
#include "core/capture/Backdrop.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quillmere {

class AnnotationEditorView;
class AnnotationModel;
class EditorWindow;

// One editor window for one screenshot: builds the model, the window
// "Annotate" and its contents, sized for the main screen and centred, not
// yet shown. The opener shows it, keeps the controller and lets go of it
// after `onClose`, never from inside it.
class AnnotationWindowController final : public QObject {
    Q_OBJECT

public:
    AnnotationWindowController(const QImage& image, double scale, std::optional<Backdrop> backdrop,
                               std::optional<Watermark> watermark, WatermarkContext watermarkContext,
                               AnnotationActions actions);
    ~AnnotationWindowController() override;

    AnnotationModel& model() const { return *model_; }
    QWidget* window() const;
    AnnotationEditorView* view() const { return view_; }

    // Runs once, when the window closes.
    std::function<void()> onClose;

    // The first content size of a picture of those pixels at that scale on a
    // screen's visible frame (a 1440 × 900 one when there is no screen).
    static QSize contentSize(QSize pixels, double scale, const std::optional<QSizeF>& visibleFrame);
    static constexpr QSize minimumContentSize{1080, 300};

private:
    void windowClosed();

    std::shared_ptr<AnnotationModel> model_;
    std::unique_ptr<EditorWindow> window_;
    AnnotationEditorView* view_ = nullptr;
};

} // namespace quillmere
