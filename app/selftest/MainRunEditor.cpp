#include "app/selftest/MainRunSteps.h"

#include "app/editor/AnnotationModel.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/SystemColors.h"
#include "core/capture/StrokeSize.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <cstdio>

namespace quillmere::SelfTest {

namespace {

std::string values(const RGB& colour)
{
    char text[64];
    std::snprintf(text, sizeof text, "r%.2f g%.2f b%.2f", colour.r, colour.g, colour.b);
    return text;
}

bool red(const RGB& colour)
{
    return colour.r > 0.7 && colour.g < 0.45;
}

std::vector<Annotation::Shape> tenMarks(double textSize)
{
    using S = Annotation::Shape;
    return {
        S{S::Arrow{{100, 600}, {400, 380}}},
        S{S::Rectangle{Rect{{80, 260}, {700, 120}}}},
        S{S::Ellipse{Rect{{820, 80}, {300, 160}}}},
        S{S::Line{{820, 620}, {1150, 620}}},
        S{S::Pen{{{500, 500}, {540, 560}, {600, 520}}}},
        S{S::Highlighter{{{100, 330}, {700, 330}}}},
        S{S::Text{{60, 40}, "Check this", textSize}},
        S{S::Counter{{1100, 450}, 1}},
        S{S::Counter{{1000, 450}, 2}},
        S{S::Pixelate{Rect{{820, 300}, {300, 100}}}},
    };
}

bool readable(const MainRunRig& rig, const QImage& picture, const char* words)
{
    const auto text = offMainThread<std::optional<std::string>>(rig.sinks, 60, [recognize = rig.recognizeText, picture] {
        return recognize(picture);
    });
    return QString::fromStdString(text.value_or(std::nullopt).value_or(""))
        .contains(QLatin1String(words), Qt::CaseInsensitive);
}

} // namespace

std::optional<QByteArray> editorModel(const MainRunRig& rig, const QImage& picture)
{
    const Sinks& sinks = rig.sinks;
    AnnotationModel::Setup setup;
    setup.image = picture;
    setup.scale = 2;
    setup.watermarkContext.date = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
    setup.watermarkContext.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString();
    AnnotationModel model(std::move(setup));

    const double stroke = StrokeSizes::strokePoints(model.size()) * model.scale();
    for (Annotation::Shape& shape : tenMarks(model.textPoints() * model.scale()))
        model.add(Annotation{Uuid::random(), std::move(shape), model.color(), stroke});

    sinks.check(model.nextCounter() == 3, "numbers count up (next is " + std::to_string(model.nextCounter()) + ")");
    model.undo();
    sinks.check(model.edit().annotations.size() == 9 && !model.redoStack().empty(), "undo removes the last mark");
    model.redo();
    sinks.check(model.edit().annotations.size() == 10 && model.redoStack().empty(), "redo puts it back");

    const auto rendered = model.result(true);
    const auto encoded = rendered ? pngData(*rendered) : std::nullopt;
    if (!encoded) {
        sinks.check(false, "render the annotated picture");
        return std::nullopt;
    }
    const QImage& out = *rendered;
    sinks.check(out.size() == picture.size(), "annotated picture keeps its size");
    // Write errors do not matter to the checks.
    QFile file(QString::fromStdString((rig.folder / "annotated.png").string()));
    if (file.open(QIODevice::WriteOnly))
        file.write(*encoded);

    const RGB edge = pixel(out, 80, 320);
    sinks.check(red(edge), "rectangle is drawn in red at its edge (" + values(edge) + ")");
    const RGB corner = pixel(out, 1180, 20);
    const RGB before = pixel(picture, 1180, 20);
    sinks.check(std::abs(corner.r - before.r) < 0.02 && std::abs(corner.g - before.g) < 0.02, "unmarked corner unchanged");
    const RGB badge = pixel(out, 1086, 450);
    sinks.check(red(badge), "number badge filled with the mark colour (" + values(badge) + ")");
    const RGB first = pixel(out, 822, 302);
    const RGB second = pixel(out, 826, 306);
    sinks.check(first.r == second.r && first.g == second.g && first.b == second.b,
                "pixelated area is made of flat blocks");
    sinks.check(readable(rig, out, "check this"), "text mark is upright and readable");
    return encoded;
}

} // namespace quillmere::SelfTest
