// The editor canvas on a 1440×900 @2x screenshot (2880×1800 pixels) holding
// 200 marks: one step of dragging a mark, repainted as the window would.
#include "AppBenchSupport.h"

#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationModel.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include <cmath>

namespace {

using namespace quillmere;
using Shape = Annotation::Shape;

// Two hundred marks spread over the picture in a fixed pattern, ten kinds.
std::vector<Annotation> spreadMarks(const AnnotationModel& model)
{
    std::vector<Annotation> marks;
    for (int i = 0; i < 200; ++i) {
        const double x = 80 + (i * 397) % 2500;
        const double y = 80 + (i * 211) % 1500;
        switch (i % 10) {
        case 0: marks.push_back(model.makeAnnotation({Shape::Arrow{{x, y}, {x + 260, y + 180}}})); break;
        case 1: marks.push_back(model.makeAnnotation({Shape::Rectangle{makeRect(x, y, 280, 150)}})); break;
        case 2: marks.push_back(model.makeAnnotation({Shape::Ellipse{makeRect(x, y, 220, 160)}})); break;
        case 3: marks.push_back(model.makeAnnotation({Shape::Line{{x, y}, {x + 360, y + 20}}})); break;
        case 4: {
            std::vector<Point> points;
            for (int k = 0; k < 400; ++k)
                points.push_back({x + k * 0.8, y + 30 * std::sin(k * 0.05)});
            marks.push_back(model.makeAnnotation({Shape::Pen{points}}));
            break;
        }
        case 5: {
            std::vector<Point> points;
            for (int k = 0; k < 200; ++k)
                points.push_back({x + k * 2.0, y + (k % 3)});
            marks.push_back(model.makeAnnotation({Shape::Highlighter{points}}));
            break;
        }
        case 6: marks.push_back(model.makeAnnotation({Shape::Text{{x, y}, "Please check", 36}})); break;
        case 7: marks.push_back(model.makeAnnotation({Shape::Counter{{x, y}, i / 10 + 1}})); break;
        case 8: marks.push_back(model.makeAnnotation({Shape::Pixelate{makeRect(x, y, 220, 70)}})); break;
        default: marks.push_back(model.makeAnnotation({Shape::Blur{makeRect(x, y, 220, 70)}})); break;
        }
    }
    return marks;
}

struct PaintedArea : QObject {
    double points = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                points += double(r.width()) * r.height();
        return false;
    }
};

struct Editor {
    AnnotationModel model;
    AnnotationCanvas canvas;

    explicit Editor(std::optional<Watermark> watermark = std::nullopt)
        : model([&] {
            AnnotationModel::Setup setup;
            setup.image = QImage::fromData(bench::screenshotPng(1)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            setup.scale = 2;
            setup.watermark = std::move(watermark);
            setup.watermarkContext.userName = std::string("Ada Lovelace");
            return setup;
        }())
        , canvas(model)
    {
        const auto marks = spreadMarks(model);
        model.change([&](AnnotationModel::Edit& edit) {
            for (const Annotation& mark : marks)
                edit.annotations.push_back(share(mark));
        });
        canvas.resize(1440, 900);
        canvas.show();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 2; ++i)
            QCoreApplication::processEvents();
    }

    void mouse(QEvent::Type type, QPointF p)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, canvas.mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    }
};

// One drag step of an arrow: the model changes and the canvas repaints the
// old and the new place of the mark.
void BM_DragStep(benchmark::State& state)
{
    Editor editor;
    editor.model.setTool(AnnotationTool::select);
    // The first arrow, pressed on its middle.
    const auto* arrow = editor.model.edit().annotations.front()->shape.as<Shape::Arrow>();
    const auto f = editor.canvas.fit();
    const QPointF middle = f.origin + QPointF((arrow->tail.x + arrow->tip.x) / 2, (arrow->tail.y + arrow->tip.y) / 2) * f.scale;
    editor.mouse(QEvent::MouseButtonPress, middle);
    Editor::settle();
    PaintedArea area;
    editor.canvas.installEventFilter(&area);
    int step = 0;
    for (auto _ : state) {
        ++step;
        editor.mouse(QEvent::MouseMove, middle + QPointF(step % 40, (step / 2) % 20));
        Editor::settle();
    }
    editor.canvas.removeEventFilter(&area);
    editor.mouse(QEvent::MouseButtonRelease, middle);
    state.counters["painted_share"] = area.points / double(state.iterations()) / (1440.0 * 900.0);
    state.counters["pixel_ratio"] = editor.canvas.devicePixelRatioF();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole view, as a crop, background or spotlight change repaints it.
void BM_FullRepaint(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state)
        editor.canvas.repaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// A tiled watermark over the whole picture: drawn once, then only put down.
void BM_WatermarkPreview(benchmark::State& state)
{
    Watermark tiled = Watermark::confidential("Confidential", "Internal");
    tiled.style = Watermark::Style::tiled;
    Editor editor(tiled);
    double drawn = 0;
    for (auto _ : state) {
        editor.canvas.repaint();
        drawn += editor.canvas.lastWatermarkDrawTime();
    }
    state.counters["preview_ms"] = drawn * 1000 / double(state.iterations());
}
BENCHMARK(BM_WatermarkPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of dragging a corner watermark: only its old and new frame repaint.
void BM_CornerWatermarkDragStep(benchmark::State& state)
{
    Editor editor(Watermark::signature("Signature"));
    editor.model.setTool(AnnotationTool::select);
    editor.model.change([](AnnotationModel::Edit& edit) { edit.annotations.clear(); });
    Editor::settle();
    // Any press on empty picture near the bottom-right corner mark grabs it.
    const QPointF corner(1440 - 60, 900 - 25);
    editor.mouse(QEvent::MouseButtonPress, corner);
    Editor::settle();
    PaintedArea area;
    editor.canvas.installEventFilter(&area);
    int step = 0;
    for (auto _ : state) {
        ++step;
        editor.mouse(QEvent::MouseMove, corner - QPointF(step % 40, (step / 2) % 20));
        Editor::settle();
    }
    editor.canvas.removeEventFilter(&area);
    editor.mouse(QEvent::MouseButtonRelease, corner);
    state.counters["painted_share"] = area.points / double(state.iterations()) / (1440.0 * 900.0);
}
BENCHMARK(BM_CornerWatermarkDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The simulated Retina screen: the canvas paints 2880×1800 device pixels.
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return bench::runHeadless(argc, argv, "editor-canvas");
}
