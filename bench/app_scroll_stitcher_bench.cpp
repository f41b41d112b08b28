// The scrolling capture's work per picture: drawing a 2880×1800 grab into
// RGBA rows with their prints and profiles, and placing it on a canvas that
// keeps growing, as a capture of a long page at 2× does.
#include "app/scrolling/ScrollStitcher.h"
#include "tests/core/capture/ScrollTestPage.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using quillmere::ScrollStitcher;
using quillmere::testing::mix;

constexpr int frameWidth = 2880;
constexpr int frameHeight = 1800;
constexpr int step = 240; // rows scrolled between pictures
constexpr int frames = 24;

// A tall page of text-like lines, as the screen's RGB32 pixels.
const QImage& page()
{
    static const QImage picture = [] {
        QImage result(frameWidth, frameHeight + step * (frames - 1), QImage::Format_RGB32);
        result.fill(Qt::white);
        for (int y = 0; y < result.height(); ++y) {
            if (y % 40 >= 30)
                continue;
            auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
            for (int x = 0; x < frameWidth; ++x) {
                const int v = int(mix(std::uint32_t(y) * 2880u + std::uint32_t(x)) >> 24);
                row[x] = qRgb(v, v, v);
            }
        }
        return result;
    }();
    return picture;
}

// The grabs a capture scrolling down the page takes, each its own picture.
const std::vector<QImage>& grabs()
{
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> result;
        for (int i = 0; i < frames; ++i)
            result.push_back(page().copy(0, i * step, frameWidth, frameHeight));
        return result;
    }();
    return pictures;
}

// render + add per picture; a fresh stitcher (untimed) after every run
// down the page, so the canvas grows from one frame to 7320 rows.
void BM_RenderAndAdd(benchmark::State& state)
{
    grabs();
    auto stitcher = std::make_unique<ScrollStitcher>(frameWidth, frameHeight, 2.0, 30000);
    int index = 0;
    int added = 0;
    for (auto _ : state) {
        const auto frame = stitcher->render(grabs()[std::size_t(index)]);
        added += stitcher->add(*frame) == ScrollStitcher::Outcome::added;
        if (++index == frames) {
            state.PauseTiming();
            stitcher = std::make_unique<ScrollStitcher>(frameWidth, frameHeight, 2.0, 30000);
            index = 0;
            state.ResumeTiming();
        }
    }
    state.counters["added"] = benchmark::Counter(double(added) / double(state.iterations()));
}
BENCHMARK(BM_RenderAndAdd)->Unit(benchmark::kMillisecond);

// The drawing alone.
void BM_Render(benchmark::State& state)
{
    const ScrollStitcher stitcher(frameWidth, frameHeight, 2.0, 30000);
    for (auto _ : state)
        benchmark::DoNotOptimize(stitcher.render(grabs()[0]));
}
BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond);

// The tall picture of a whole run (7320 rows).
void BM_Result(benchmark::State& state)
{
    ScrollStitcher stitcher(frameWidth, frameHeight, 2.0, 30000);
    for (const QImage& grab : grabs())
        stitcher.add(*stitcher.render(grab));
    for (auto _ : state)
        benchmark::DoNotOptimize(stitcher.result());
    state.SetLabel(std::to_string(stitcher.canvasHeight()) + " rows");
}
BENCHMARK(BM_Result)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
