#include "app/selftest/Shots.h"

#include "app/base/L.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePins.h"
#include "app/capture/PinView.h"
#include "app/capture/PinnedImage.h"
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/kit/FloatingPanel.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/ShotsPageWindow.h"
#include "core/capture/StrokeSize.h"
#include "core/support/Uuid.h"

#include <QApplication>
#include <QPointer>

#include <memory>

// The still pictures: the editor with marks, a redacted page, a page on a
// background, and a pin with its caption selected.
namespace quillmere::SelfTest {

namespace {

desktop::Point pointOf(double x, double y) { return desktop::Point{x, y}; }

} // namespace

std::optional<Shots::Editor> Shots::editor(const QImage& page)
{
    closeEverything();
    pause(0.4);
    parts_.controller->annotate(page, 2, std::nullopt, std::nullopt);
    pause(1.5);
    const QString title = L("Annotate");
    QWidget* found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto window = windows.rbegin(); window != windows.rend() && !found; ++window)
        if ((*window)->isVisible() && (*window)->windowTitle() == title)
            found = *window;
    const std::vector<AnnotationModel*> models = parts_.controller->editorModelsForTesting();
    if (!found || models.empty())
        return std::nullopt;
    // The frame, painted bar included, 1200 × 640 in the middle of the visible frame.
    const desktop::Rect& visible = parts_.screen.visibleFrame;
    const double bar = ShotsPageWindow::titleBarHeight(*found);
    const QPointF topLeft = desktop::screens::toQt(pointOf(visible.midX() - 600, visible.midY() + 320));
    found->setGeometry(QRect(int(topLeft.x()), int(topLeft.y() + bar), 1200, int(640 - bar)));
    found->update();
    found->raise();
    found->activateWindow();
    pause(0.8);
    return Editor{found, models.back()};
}

std::optional<QImage> Shots::marked(const QImage& page)
{
    const auto opened = editor(page);
    if (!opened)
        return std::nullopt;
    AnnotationModel& model = *opened->model;
    model.setColor(AnnotationModel::palette()[0]);
    using Shape = Annotation::Shape;
    const std::array<Shape, 3> marks{
        Shape{Shape::Rectangle{Rect{{52, 404}, {1150, 432}}}},
        Shape{Shape::Arrow{{1500, 790}, {1226, 690}}},
        Shape{Shape::Counter{{1202, 404}, 1}},
    };
    for (const Shape& shape : marks)
        model.add(Annotation{Uuid::random(), shape, model.color(), StrokeSizes::strokePoints(model.size()) * model.scale()});
    model.setSelection(std::nullopt);
    pause(0.6);
    return grab(*opened->window);
}

std::optional<QImage> Shots::redacted(const QImage& page)
{
    const auto opened = editor(page);
    if (!opened)
        return std::nullopt;
    // An answer after the wait comes too late: the check has failed with −1.
    auto added = std::make_shared<int>(-1);
    parts_.redact(*opened->model, [added](int count) { *added = count; });
    waitUntil(redactionSeconds, [added] { return *added >= 0; });
    parts_.sinks.check(*added > 2, "the page's private details are found (" + std::to_string(*added) + ")");
    opened->model->setSelection(std::nullopt);
    pause(0.8);
    return grab(*opened->window);
}

std::optional<QImage> Shots::framed(const QImage& page)
{
    const auto opened = editor(page);
    if (!opened)
        return std::nullopt;
    opened->model->setBackdrop(showcaseBackdrop());
    opened->window->update();
    pause(1);
    return grab(*opened->window);
}

std::optional<QImage> Shots::pinned(const QImage& picture, const QImage& over, const QString& caption)
{
    closeEverything();
    pause(0.4);
    const desktop::Rect& visible = parts_.screen.visibleFrame;
    const std::unique_ptr<QWidget> window = ShotsPageWindow::show(over, QStringLiteral("Studio Notes"), QSize(900, 520),
                                                                  pointOf(visible.midX() - 120, visible.midY()));
    CapturePins& pins = parts_.controller->pins();
    QPointer<PinnedImage> pin = &pins.pin(picture, 2);
    bool selected = false;
    const std::string wanted = caption.toStdString();
    for (int attempt = 0; attempt < 3 && !selected; ++attempt) {
        if (attempt > 0) {
            if (pin)
                pin->close();
            pause(0.5);
            pin = &pins.pin(picture, 2);
        }
        const desktop::Rect frame = desktop::screens::fromQt(QRectF(window->frameGeometry()));
        FloatingPanel& panel = pin->panel();
        const QPointF lowerLeft = desktop::screens::toQt(pointOf(frame.maxX() - 300, frame.minY() - 50));
        panel.move(QPoint(int(lowerLeft.x()), int(lowerLeft.y()) - panel.height()));
        panel.orderFrontRegardless();
        waitUntil(15, [pin] { return !pin || pin->analysis().has_value(); });
        waitUntil(10, [pin, &wanted, &selected] {
            if (!pin || !pin->analysis())
                return false;
            const std::vector<std::size_t> words = pin->analysis()->find(wanted);
            if (words.empty())
                return false;
            pin->view().selectWords(words);
            selected = true;
            return true;
        });
    }
    parts_.sinks.check(selected, "words on the pin are selected (" + wanted + ")");
    pause(0.8);
    std::optional<QImage> grabbed = grabOwn(ownArea());
    if (pin)
        pin->close();
    window->close();
    return grabbed;
}

} // namespace quillmere::SelfTest
