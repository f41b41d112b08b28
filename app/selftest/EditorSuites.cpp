#include "app/selftest/EditorSuites.h"

#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPictures.h"
#include "core/capture/AnnotationTool.h"
#include "core/capture/StrokeSize.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdio>

namespace quillmere::SelfTest {

namespace {

constexpr double kScale = 2;
constexpr double kTolerance = 6;
const DocumentColor& systemBlue() { return AnnotationModel::palette()[4]; }

Annotation newMark(const AnnotationModel& model, Annotation::Shape shape)
{
    return Annotation{Uuid::random(), std::move(shape), model.color(),
                      StrokeSizes::strokePoints(model.size()) * model.scale()};
}

Rect boundsOf(const AnnotationModel& model, std::size_t index)
{
    return model.edit().annotations.at(index)->bounds(model.renderer().text());
}

bool sameRect(const Rect& rect, double x, double y, double width, double height)
{
    return rect.origin.x == x && rect.origin.y == y && rect.size.width == width && rect.size.height == height;
}

int widthOf(const std::optional<QImage>& picture) { return picture ? picture->width() : -1; }

} // namespace

WatermarkContext presentMoment()
{
    return WatermarkContext{static_cast<double>(QDateTime::currentSecsSinceEpoch()),
                            QTimeZone::systemTimeZoneId().toStdString(), std::nullopt, std::nullopt, std::nullopt};
}

EditorModelRig EditorModelRig::shipped(const SuiteContext& context)
{
    EditorModelRig rig;
    rig.sinks = context.sinks;
    rig.picture = context.picture;
    rig.preferences = &Preferences::shared();
    rig.makeModel = [](const QImage& picture, bool remembers) {
        AnnotationModel::Setup setup;
        setup.image = picture;
        setup.scale = kScale;
        setup.remembers = remembers;
        setup.watermarkContext = presentMoment();
        return std::make_shared<AnnotationModel>(std::move(setup));
    };
    rig.markAt = [](const AnnotationModel& model, Point at, double tolerance) { return model.annotation(at, tolerance); };
    return rig;
}

void editingMarks(const EditorModelRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto model = rig.makeModel(rig.picture, false);
    AnnotationModel& m = *model;

    const Annotation box = newMark(m, {Annotation::Shape::Rectangle{Rect{{100, 100}, {200, 100}}}});
    const Annotation arrow = newMark(m, {Annotation::Shape::Arrow{{600, 600}, {900, 400}}});
    m.add(box);
    m.add(arrow);

    const auto foundId = [&](Point at) {
        const AnnotationRef found = rig.markAt(m, at, kTolerance);
        return found ? std::optional(found->id) : std::nullopt;
    };
    sinks.check(foundId({100, 150}) == box.id, "a click on a box's edge finds the box");
    sinks.check(!foundId({200, 150}), "a click inside an empty box goes through");
    sinks.check(foundId({750, 500}) == arrow.id, "a click on an arrow finds it");

    m.change([&box](AnnotationModel::Edit& edit) {
        edit.annotations[0] = std::make_shared<const Annotation>(box.moved({50, 20}));
    });
    sinks.check(sameRect(boundsOf(m, 0), 150, 120, 200, 100) && m.edit().annotations[0]->id == box.id, "a box moves");

    m.change([&arrow](AnnotationModel::Edit& edit) {
        edit.annotations[1] = std::make_shared<const Annotation>(arrow.reshaped(1, {1000, 300}));
    });
    if (const auto* moved = m.edit().annotations[1]->shape.as<Annotation::Shape::Arrow>())
        sinks.check(moved->tail == Point{600, 600} && moved->tip == Point{1000, 300},
                    "an arrow's tip moves, its tail stays");
    else
        sinks.check(false, "arrow keeps its kind");

    sinks.check(sameRect(box.reshaped(2, {50, 40}).bounds(m.renderer().text()), 50, 40, 50, 60),
                "dragging a corner past the opposite one flips the box");

    m.setSelection(box.id);
    m.nudgeSelection({2, 0});
    sinks.check(boundsOf(m, 0).minX() == 152, "arrow keys nudge the selected mark");

    m.setColor(systemBlue());
    sinks.check(m.edit().annotations[0]->color == systemBlue(), "a new colour applies to the selected mark");

    m.deleteSelection();
    sinks.check(m.edit().annotations.size() == 1 && !m.selection(), "Delete removes the selected mark");

    for (int step = 0; step < 5; ++step)
        m.undo();
    sinks.check(m.edit().annotations.size() == 2 && sameRect(boundsOf(m, 0), 100, 100, 200, 100),
                "undo steps back through every change");

    m.setCrop(Rect{{80, 80}, {400, 300}});
    const auto cropped = m.result(true);
    sinks.check(cropped && cropped->width() == 400 && cropped->height() == 300, "crop keeps only the chosen part");
    if (const auto again = m.result(true)) {
        const RGB edge = pixel(*again, 20, 60);
        char colour[64];
        std::snprintf(colour, sizeof colour, "r%.2f g%.2f b%.2f", edge.r, edge.g, edge.b);
        sinks.check(edge.r > 0.7 && edge.g < 0.45,
                    std::string("marks stay on the picture after cropping (") + colour + ")");
    }

    m.setBackdrop(Backdrop{Backdrop::Fill::gradient(0), 20, 0, 0, Backdrop::Aspect::free});
    sinks.check(widthOf(m.result(true)) == 480, "the background goes around the cropped part");

    m.setBackdrop(std::nullopt);
    m.setCrop(Rect{{0, 0}, {3, 3}});
    sinks.check(!m.edit().crop, "a crop too small to mean anything keeps the whole picture");

    m.undo();
    m.undo();
    sinks.check(!m.edit().crop && widthOf(m.result(true)) == rig.picture.width(), "undo takes the crop back");
}

void editorRemembers(const EditorModelRig& rig)
{
    const Sinks& sinks = rig.sinks;
    Preferences& preferences = *rig.preferences;
    // The user's choices come back in their stored form, also when never made.
    SettingsKeeper kept(preferences);
    kept.keep("editor.tool", &Preferences::editorTool, &Preferences::setEditorTool)
        .keep("editor.color", &Preferences::editorColor, &Preferences::setEditorColor)
        .keep("editor.size", &Preferences::editorSize, &Preferences::setEditorSize);

    {
        const auto first = rig.makeModel(rig.picture, true);
        first->setTool(AnnotationTool::rectangle);
        first->setColor(systemBlue());
        first->setSize(StrokeSize::large);
        first->setTool(AnnotationTool::crop);
    }
    const auto second = rig.makeModel(rig.picture, true);
    sinks.check(second->tool() == AnnotationTool::rectangle && second->color() == systemBlue() &&
                    second->size() == StrokeSize::large,
                "the editor opens with the last tool, colour and size (" +
                    std::string(AnnotationTools::rawValue(second->tool())) + ")");

    const auto other = rig.makeModel(rig.picture, false);
    other->setTool(AnnotationTool::pen);
    sinks.check(preferences.editorTool() == QStringLiteral("rectangle"),
                "editors made for other uses leave the choice alone");
}

} // namespace quillmere::SelfTest
