#include "app/selftest/UiCanvasDrive.h"

#include "app/capture/ScreenCapturer.h"
#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationModel.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/UiFlow.h"
#include "platform/desktop/ScreenCapture.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>
#include <memory>

namespace quillmere::SelfTest {

namespace {

// A drag as a hand makes it: press, five steps with the last on the end
// point, release, all with the same keys held and nothing pumped between.
class CanvasMouse {
public:
    CanvasMouse(const CanvasDriveRig& rig, AnnotationCanvas& canvas)
        : rig_(rig), canvas_(canvas), centre_(QRectF(canvas.rect()).center())
    {
    }

    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers keys = {}) const
    {
        send(QEvent::MouseButtonPress, from, keys);
        for (int step = 1; step <= 5; ++step)
            send(QEvent::MouseMove, from + (to - from) * step / 5.0, keys);
        send(QEvent::MouseButtonRelease, to, keys);
    }

    // A point given from the centre of the canvas, as it was when the drive began.
    QPointF at(double dx, double dy) const { return centre_ + QPointF(dx, dy); }

private:
    void send(QEvent::Type type, QPointF point, Qt::KeyboardModifiers keys) const
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, canvas_.mapToGlobal(point), Qt::LeftButton, held, keys);
        rig_.deliver(canvas_, event);
    }

    const CanvasDriveRig& rig_;
    AnnotationCanvas& canvas_;
    QPointF centre_;
};

AnnotationRef lastMark(const AnnotationModel& model)
{
    const auto& marks = model.edit().annotations;
    return marks.empty() ? nullptr : marks.back();
}

Rect boundsOf(const AnnotationModel& model, const AnnotationRef& mark)
{
    return mark ? mark->bounds(model.renderer().text()) : Rect{};
}

// Grabs the window on a later turn of the event loop, as the picture is
// taken of what is on screen, and waits for it at most 10 s; a picture that
// cannot be taken or written changes no result.
void pictureWindow(const CanvasDriveRig& rig, const std::filesystem::path& file)
{
    auto done = std::make_shared<bool>(false);
    const QPointer<QWidget> window(rig.window);
    QMetaObject::invokeMethod(
        qApp,
        [done, window, grab = rig.grabWindow, file] {
            try {
                if (window) {
                    const QImage picture = grab(static_cast<std::uint32_t>(window->winId()));
                    if (const auto png = pngData(picture)) {
                        QFile out(QString::fromStdString(file.string()));
                        if (out.open(QIODevice::WriteOnly))
                            out.write(*png);
                    }
                }
            } catch (const desktop::ScreenCaptureError&) {
            }
            *done = true;
        },
        Qt::QueuedConnection);
    rig.sinks.wait(10, [done] { return *done; });
}

} // namespace

CanvasDriveRig CanvasDriveRig::shipped(const Sinks& sinks, QWidget& window, AnnotationModel& model,
                                       const std::filesystem::path& folder)
{
    CanvasDriveRig rig;
    rig.sinks = sinks;
    rig.window = &window;
    rig.model = &model;
    rig.folder = folder;
    rig.deliver = [](QWidget& canvas, QMouseEvent& event) { QApplication::sendEvent(&canvas, &event); };
    rig.grabWindow = [](std::uint32_t number) { return screenCapturer::capture(number); };
    rig.finishedPicture = [](const AnnotationModel& model) { return model.result(true); };
    return rig;
}

AnnotationCanvas* findCanvas(QWidget& root)
{
    if (auto* canvas = qobject_cast<AnnotationCanvas*>(&root))
        return canvas;
    for (QObject* child : root.children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            if (AnnotationCanvas* found = findCanvas(*widget))
                return found;
    return nullptr;
}

std::string cropDescription(const std::optional<Rect>& crop)
{
    if (!crop)
        return "none";
    const auto whole = [](double value) { return std::to_string(static_cast<long long>(std::trunc(value))); };
    return whole(crop->width()) + "\u00d7" + whole(crop->height());
}

void driveCanvas(const CanvasDriveRig& rig)
{
    const Sinks& sinks = rig.sinks;
    AnnotationModel& model = *rig.model;
    AnnotationCanvas* canvas = rig.window ? findCanvas(*rig.window) : nullptr;
    if (!canvas) {
        sinks.check(false, "find the editor canvas");
        return;
    }
    if (QLayout* layout = rig.window->layout())
        layout->activate();
    sinks.wait(0.3, {});

    const CanvasMouse mouse(rig, *canvas);
    const std::size_t before = model.edit().annotations.size();

    model.setTool(AnnotationTool::rectangle);
    mouse.drag(mouse.at(-60, -30), mouse.at(60, 30));
    sinks.check(model.edit().annotations.size() == before + 1, "dragging on the canvas draws a box");
    const AnnotationRef drawn = lastMark(model);
    if (!drawn)
        return;
    const Rect drawnBounds = boundsOf(model, drawn);

    // The press lands on the middle of the box's left edge.
    model.setTool(AnnotationTool::select);
    mouse.drag(mouse.at(-60, 0), mouse.at(-20, 10));
    const Rect moved = boundsOf(model, lastMark(model));
    sinks.check(model.selection() == drawn->id && moved.minX() > drawnBounds.minX()
                    && std::abs(moved.width() - drawnBounds.width()) < 0.5,
                "the select tool picks the box up by its edge and moves it");

    model.undo();
    const AnnotationRef undone = lastMark(model);
    sinks.check(undone && boundsOf(model, undone) == drawnBounds, "one undo puts the dragged box back");

    // Command held turns a drawing tool into moving the mark under the pointer.
    model.setTool(AnnotationTool::arrow);
    mouse.drag(mouse.at(-60, 0), mouse.at(-60, 25), Qt::ControlModifier);
    sinks.check(model.edit().annotations.size() == before + 1
                    && boundsOf(model, lastMark(model)).minY() > drawnBounds.minY(),
                "Ctrl+drag moves a mark instead of drawing");

    model.setTool(AnnotationTool::crop);
    sinks.wait(0.2, {});
    mouse.drag(mouse.at(-70, -40), mouse.at(70, 40));
    const std::optional<Rect> crop = model.edit().crop;
    const QSize pixels = model.image().size();
    sinks.check(crop && crop->width() < pixels.width() && crop->height() < pixels.height(),
                "dragging with the crop tool chooses a part (" + cropDescription(crop) + ")");

    // Taken while the crop tool is still chosen: the whole picture with the frame over it.
    pictureWindow(rig, rig.folder / "ui-editor-crop.png");

    model.setTool(AnnotationTool::select);
    const std::optional<QImage> finished = rig.finishedPicture(model);
    sinks.check(finished && crop && finished->width() == crop->width(), "the cropped picture is what Copy hands over");
}

void driveCanvas(const Sinks& sinks, QWidget& editorWindow, AnnotationModel& model,
                 const std::filesystem::path& folder)
{
    driveCanvas(CanvasDriveRig::shipped(sinks, editorWindow, model, folder));
}

} // namespace quillmere::SelfTest
