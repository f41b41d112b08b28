// Drawing marks and backgrounds on a 1440×900 @2x screenshot (2880×1800 pixels).
// With QUILLMERE_BENCH_PICTURES=<folder> the results are also written as PNGs.
#include "app/imaging/AnnotationRenderer.h"
#include "app/imaging/BackdropRenderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace quillmere;
using Shape = Annotation::Shape;

constexpr int kWidth = 2880;
constexpr int kHeight = 1800;

// Something like a window full of text: light background, dark rows, a few
// coloured panels.
const QImage& screenshot()
{
    static const QImage image = [] {
        QImage picture(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        picture.fill(qRgb(246, 246, 248));
        QPainter painter(&picture);
        painter.fillRect(0, 0, kWidth, 120, qRgb(228, 230, 235));
        painter.fillRect(0, 120, 520, kHeight - 120, qRgb(238, 240, 244));
        painter.fillRect(1900, 400, 700, 500, qRgb(60, 120, 200));
        QFont font("Inter");
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(qRgb(30, 30, 34));
        for (int row = 0; row < 36; ++row)
            painter.drawText(580, 200 + row * 44, QString("Invoice %1 — total %2 USD, paid on 2026-03-%3 by transfer")
                                                      .arg(4000 + row).arg(row * 137 % 9000).arg(row % 28 + 1));
        return picture;
    }();
    return image;
}

const AnnotationRenderer& renderer()
{
    static const AnnotationRenderer r = AnnotationRenderer::of(screenshot());
    return r;
}

Annotation mark(Shape shape, DocumentColor color, double width)
{
    return Annotation{Uuid::random(), std::move(shape), color, width};
}

std::vector<Point> wander(QRandomGenerator& random, Point start, int count, double step)
{
    std::vector<Point> points{start};
    for (int i = 1; i < count; ++i) {
        const Point& p = points.back();
        points.push_back({std::clamp(p.x + random.bounded(2 * step) - step, 0.0, double(kWidth)),
                          std::clamp(p.y + random.bounded(2 * step) - step, 0.0, double(kHeight))});
    }
    return points;
}

// A hand-drawn stroke: points 4 pixels apart whose direction drifts.
std::vector<Point> scribble(QRandomGenerator& random, Point start, int count, double turn)
{
    std::vector<Point> points{start};
    double angle = random.bounded(2 * M_PI);
    for (int i = 1; i < count; ++i) {
        angle += random.bounded(2 * turn) - turn;
        const Point& p = points.back();
        points.push_back({p.x + 4 * std::cos(angle), p.y + 4 * std::sin(angle)});
    }
    return points;
}

// A highlighter pulled along a line of text, wavering a little.
std::vector<Point> alongLine(QRandomGenerator& random, Point start, int count)
{
    std::vector<Point> points;
    for (int i = 0; i < count; ++i)
        points.push_back({start.x + 2.5 * i, start.y + random.bounded(3.0) - 1.5});
    return points;
}

// Two hundred marks of every kind, spread over the picture; four spotlights.
std::vector<Annotation> mixedMarks()
{
    QRandomGenerator random(2026);
    const DocumentColor red{1, 0.23, 0.19, 1}, yellow{1, 0.8, 0, 1}, blue{0, 0.48, 1, 1};
    std::vector<Annotation> marks;
    const auto anywhere = [&] { return Point{random.bounded(double(kWidth - 500)) + 50, random.bounded(double(kHeight - 300)) + 50}; };
    for (int i = 0; marks.size() < 196; ++i) {
        const Point p = anywhere();
        switch (i % 11) {
        case 0: marks.push_back(mark({Shape::Arrow{p, {p.x + 320, p.y + 240}}}, red, 8)); break;
        case 1: marks.push_back(mark({Shape::Rectangle{makeRect(p.x, p.y, 300, 160)}}, red, 8)); break;
        case 2: marks.push_back(mark({Shape::Ellipse{makeRect(p.x, p.y, 260, 180)}}, blue, 8)); break;
        case 3: marks.push_back(mark({Shape::Line{p, {p.x + 400, p.y}}}, blue, 4)); break;
        case 4: marks.push_back(mark({Shape::Pen{scribble(random, p, 300, 0.35)}}, red, 8)); break;
        case 5: marks.push_back(mark({Shape::Highlighter{alongLine(random, p, 300)}}, yellow, 8)); break;
        case 6: marks.push_back(mark({Shape::Text{p, "Check this total", 36}}, red, 8)); break;
        case 7: marks.push_back(mark({Shape::Counter{p, i / 11 + 1}}, red, 8)); break;
        case 8: marks.push_back(mark({Shape::Pixelate{makeRect(p.x, p.y, 240, 60)}}, red, 8)); break;
        case 9: marks.push_back(mark({Shape::Blur{makeRect(p.x, p.y, 240, 60)}}, red, 8)); break;
        default: {
            Annotation::Retext r;
            r.line = makeRect(580, 176 + (i % 36) * 44, 900, 34);
            r.cover = makeRect(576, 170 + (i % 36) * 44, 910, 44);
            r.original = "Invoice 4000";
            r.text = "Invoice 4711";
            r.fontSize = 30;
            r.fill = {0.965, 0.965, 0.973, 1};
            r.ink = {0.12, 0.12, 0.13, 1};
            marks.push_back(mark({r}, red, 8));
        }
        }
    }
    for (int i = 0; i < 4; ++i) {
        const Point p = anywhere();
        marks.push_back(mark({Shape::Spotlight{makeRect(p.x, p.y, 500, 300)}}, red, 8));
    }
    return marks;
}

void renderMarks(benchmark::State& state, const std::vector<Annotation>& marks)
{
    for (auto _ : state) {
        auto out = renderer().render(marks);
        benchmark::DoNotOptimize(out);
    }
}

void BM_Render200MixedMarks(benchmark::State& state)
{
    const auto marks = mixedMarks();
    renderMarks(state, marks);
}
BENCHMARK(BM_Render200MixedMarks)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mixed list's marks of one kind only (spotlights: its four).
void BM_RenderMixedByKind(benchmark::State& state)
{
    const auto kind = static_cast<Shape::Case>(state.range(0));
    std::vector<Annotation> marks;
    for (const Annotation& m : mixedMarks()) {
        if (m.shape.kind() == kind)
            marks.push_back(m);
    }
    state.SetLabel(std::to_string(marks.size()) + " × " + std::string(Shape::name(kind)));
    renderMarks(state, marks);
}
BENCHMARK(BM_RenderMixedByKind)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderOneKind(benchmark::State& state)
{
    QRandomGenerator random(5);
    const Point p{800, 600};
    const DocumentColor red{1, 0.23, 0.19, 1};
    const std::vector<std::vector<Annotation>> kinds = {
        {mark({Shape::Arrow{p, {p.x + 320, p.y + 240}}}, red, 8)},
        {mark({Shape::Pen{scribble(random, p, 300, 0.35)}}, red, 8)},
        {mark({Shape::Highlighter{alongLine(random, p, 300)}}, {1, 0.8, 0, 1}, 8)},
        {mark({Shape::Text{p, "Check this total", 36}}, red, 8)},
    };
    static const char* names[] = {"arrow", "pen 300 points", "highlighter 300 points", "text with shadow"};
    state.SetLabel(names[state.range(0)]);
    renderMarks(state, kinds[state.range(0)]);
}
BENCHMARK(BM_RenderOneKind)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderNothing(benchmark::State& state)
{
    renderMarks(state, {mark({Shape::Line{{0, 0}, {1, 1}}}, {1, 0, 0, 1}, 1)});
}
BENCHMARK(BM_RenderNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BothCopies(benchmark::State& state)
{
    for (auto _ : state) {
        auto pixelated = AnnotationRenderer::pixelate(screenshot());
        auto blurred = AnnotationRenderer::blur(screenshot());
        benchmark::DoNotOptimize(pixelated);
        benchmark::DoNotOptimize(blurred);
    }
}
BENCHMARK(BM_BothCopies)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PixelatedCopy(benchmark::State& state)
{
    for (auto _ : state) {
        auto pixelated = AnnotationRenderer::pixelate(screenshot());
        benchmark::DoNotOptimize(pixelated);
    }
}
BENCHMARK(BM_PixelatedCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlurredCopy(benchmark::State& state)
{
    for (auto _ : state) {
        auto blurred = AnnotationRenderer::blur(screenshot());
        benchmark::DoNotOptimize(blurred);
    }
}
BENCHMARK(BM_BlurredCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StandardBackdropAtScale2(benchmark::State& state)
{
    for (auto _ : state) {
        auto framed = BackdropRenderer::render(screenshot(), Backdrop::standard, 2, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(framed);
    }
}
BENCHMARK(BM_StandardBackdropAtScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackgroundLayer(benchmark::State& state)
{
    const BackdropLayout layout = BackdropLayout::of(Backdrop::standard, {kWidth, kHeight}, 2);
    for (auto _ : state) {
        auto layer = BackdropRenderer::backgroundLayer(Backdrop::standard, layout, std::nullopt, 0, 1600);
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(BM_BackgroundLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<Annotation> extremeMarks(int which)
{
    const DocumentColor red{1, 0, 0, 1};
    switch (which) {
    case 0: // an ellipse 2·10⁶ pixels wide around the picture
        return {mark({Shape::Ellipse{makeRect(-1e6, -1e6, 2e6 + kWidth, 2e6 + kHeight)}}, red, 8)};
    case 1: // the same, its outline crossing the picture
        return {mark({Shape::Ellipse{makeRect(kWidth / 2.0, -1e6, 2e6, 2e6 + kHeight)}}, red, 8)};
    case 2: { // a pen of 200,000 wandering points
        QRandomGenerator random(9);
        return {mark({Shape::Pen{wander(random, {1440, 900}, 200000, 40)}}, red, 8)};
    }
    case 3: { // the same as a highlighter
        QRandomGenerator random(9);
        return {mark({Shape::Highlighter{wander(random, {1440, 900}, 200000, 40)}}, {1, 0.8, 0, 1}, 8)};
    }
    default: // 100,000 characters at 4,096 pixels
        return {mark({Shape::Text{{-2e5, -500}, std::string(100000, 'W'), 4096}}, red, 8)};
    }
}

void BM_ExtremeGeometry(benchmark::State& state)
{
    static const char* names[] = {"ellipse around", "ellipse crossing", "pen 200,000 points",
                                  "highlighter 200,000 points", "100,000 characters at 4096 px"};
    state.SetLabel(names[state.range(0)]);
    renderMarks(state, extremeMarks(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ExtremeGeometry)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void writePictures(const std::string& folder)
{
    const auto save = [&](const QImage& image, const char* name) {
        image.save(QString::fromStdString(folder + "/" + name));
    };
    save(*renderer().render(mixedMarks()), "marks-200.png");
    save(*BackdropRenderer::render(screenshot(), Backdrop::standard, 2, std::nullopt, std::nullopt), "backdrop-standard.png");
    Backdrop dominant = Backdrop::standard;
    dominant.fill = Backdrop::Fill::dominantGradient();
    dominant.aspect = Backdrop::Aspect::square;
    save(*BackdropRenderer::render(screenshot(), dominant, 2, std::nullopt, std::nullopt), "backdrop-square.png");
    const BackdropLayout layout = BackdropLayout::of(Backdrop::standard, {kWidth, kHeight}, 2);
    save(*BackdropRenderer::backgroundLayer(Backdrop::standard, layout, std::nullopt, 0, 1600), "background-layer.png");
    save(*renderer().render(extremeMarks(1)), "extreme-ellipse.png");
    save(*renderer().render(extremeMarks(4)), "extreme-text.png");
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    renderer(); // the picture, its copies and the fonts, outside the timings
    if (const char* folder = std::getenv("QUILLMERE_BENCH_PICTURES"))
        writePictures(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
