// Screen grabs on an X server of the benchmark's own: freezing a
// 2880×1800 screen and taking 1920×1080 and 1440×900 frames of a rectangle.
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "tests/support/LiveX.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace quillmere::desktop;

void freezeScreen(benchmark::State& state)
{
    const Screen screen = screens::all().front();
    for (auto _ : state) {
        auto shots = ScreenCapture::shared().freeze({screen}, {});
        benchmark::DoNotOptimize(shots.front().image.constBits());
    }
    state.SetLabel(std::to_string(static_cast<int>(screen.frame.size.width)) + "×"
        + std::to_string(static_cast<int>(screen.frame.size.height)));
}
BENCHMARK(freezeScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void freezeScreenAsRGBA(benchmark::State& state)
{
    const Screen screen = screens::all().front();
    for (auto _ : state) {
        QImage image = ScreenCapture::shared().freeze({screen}, {}).front().image.convertToFormat(QImage::Format_RGBA8888);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(freezeScreenAsRGBA)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of a rectangle of the given size, as a scrolling capture takes them.
void regionFrame(benchmark::State& state)
{
    const Screen screen = screens::all().front();
    const FrameSource source = ScreenCapture::shared().regionSource(screen,
        {{100, 100}, {double(state.range(0)), double(state.range(1))}});
    for (auto _ : state) {
        QImage frame = source();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(regionFrame)->Args({1920, 1080})->Args({1440, 900})->Unit(benchmark::kMillisecond)->UseRealTime();

void windowList(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScreenCapture::shared().windowList());
}
BENCHMARK(windowList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const quillmere::testing::XServer server({.size = {2880, 1800}, .windowManager = false});
    if (!server.isRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    ::setenv("DISPLAY", qPrintable(server.display()), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
