// The editor's state: memory of undo steps and editable screenshot files
// of a 1440×900 @2x screenshot (2880×1800 pixels).
#include "app/editor/AnnotationModel.h"
#include "app/editor/AnnotationProjectFile.h"
#include "bench/AppBenchSupport.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

using namespace quillmere;
using Shape = Annotation::Shape;

const QImage& screenshot()
{
    static const QImage picture = QImage::fromData(bench::screenshotPng(1), "PNG");
    return picture;
}

std::vector<Point> wander(int seed, int count)
{
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(count));
    double x = 200 + seed * 40, y = 300 + seed * 20;
    for (int i = 0; i < count; ++i) {
        x += ((i * 7919 + seed) % 11) - 5;
        y += ((i * 104729 + seed) % 9) - 4;
        points.push_back({x, y});
    }
    return points;
}

// 50 pen strokes of 2,000 points and one selected arrow.
std::unique_ptr<AnnotationModel> strokedModel()
{
    auto model = std::make_unique<AnnotationModel>(AnnotationModel::Setup{.image = screenshot(), .scale = 2});
    for (int stroke = 0; stroke < 50; ++stroke)
        model->add(model->makeAnnotation({Shape::Pen{wander(stroke, 2000)}}));
    const Annotation arrow = model->makeAnnotation({Shape::Arrow{{100, 100}, {600, 400}}});
    model->add(arrow);
    model->setTool(AnnotationTool::select);
    model->setSelection(arrow.id);
    return model;
}

std::size_t heapBytes()
{
    return mallinfo2().uordblks;
}

void BM_ThousandNudgesWithFiftyStrokes(benchmark::State& state)
{
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = strokedModel();
        const std::size_t before = heapBytes();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i)
            model->nudgeSelection({2, 0});
        state.PauseTiming();
        added = (double(heapBytes()) - double(before)) / 1e6;
        model.reset();
        state.ResumeTiming();
    }
    state.counters["added_MB"] = added;
}
BENCHMARK(BM_ThousandNudgesWithFiftyStrokes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A model with 200 mixed marks, a crop, a backdrop and a watermark.
std::unique_ptr<AnnotationModel> savedModel()
{
    auto model = std::make_unique<AnnotationModel>(AnnotationModel::Setup{
        .image = screenshot(),
        .scale = 2,
        .backdrop = Backdrop::standard,
        .watermark = Watermark::signature("Ada"),
        .watermarkContext = {1766016000, "UTC"}});
    for (int i = 0; i < 200; ++i) {
        const double x = 20 + (i * 37) % 2700, y = 20 + (i * 53) % 1700;
        switch (i % 4) {
        case 0: model->add(model->makeAnnotation({Shape::Arrow{{x, y}, {x + 120, y + 60}}})); break;
        case 1: model->add(model->makeAnnotation({Shape::Rectangle{makeRect(x, y, 140, 80)}})); break;
        case 2: model->add(model->makeAnnotation({Shape::Pen{wander(i, 200)}})); break;
        default: model->add(model->makeAnnotation({Shape::Text{{x, y}, "Note " + std::to_string(i), 36}})); break;
        }
    }
    model->setCrop(makeRect(100, 100, 2600, 1600));
    return model;
}

void BM_SaveProject(benchmark::State& state)
{
    const auto model = savedModel();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = AnnotationProjectFile::encode(*model);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the bytes into a picture and a state, and the model restoring it.
void BM_OpenProject(benchmark::State& state)
{
    const std::string file = AnnotationProjectFile::encode(*savedModel());
    for (auto _ : state) {
        const AnnotationProjectFile::Opened opened = AnnotationProjectFile::decode(file);
        AnnotationModel model({.image = opened.picture, .scale = opened.state.scale});
        model.restore(opened.state);
        benchmark::DoNotOptimize(model.edit());
    }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new model: the pixelated and blurred copies of the picture.
void BM_ModelOverScreenshot(benchmark::State& state)
{
    for (auto _ : state) {
        AnnotationModel model({.image = screenshot(), .scale = 2});
        benchmark::DoNotOptimize(model.renderer().blurred());
    }
}
BENCHMARK(BM_ModelOverScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeProjectOnly(benchmark::State& state)
{
    const std::string file = AnnotationProjectFile::encode(*savedModel());
    for (auto _ : state) {
        const AnnotationProjectFile::Opened opened = AnnotationProjectFile::decode(file);
        benchmark::DoNotOptimize(opened.picture.constBits());
    }
}
BENCHMARK(BM_DecodeProjectOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "editor-model");
}
