// Step-mode exports through the step controller: one tall PNG of 12 steps
// of 2880×1800 and a Markdown folder of 50 steps, with the longest pause of
// the event loop while each runs.
#include "app/capture/StepCaptionText.h"
#include "app/capture/StepCapture.h"
#include "app/capture/StepExport.h"
#include "bench/AppBenchSupport.h"
#include "core/support/ImageCodec.h"

#include <QElapsedTimer>
#include <QTimer>

#include <filesystem>

namespace {

using namespace quillmere;
namespace fs = std::filesystem;

// A collected and finished run of `count` steps of one 2880×1800 screenshot.
void collect(StepCapture& steps, int count)
{
    const QByteArray png = bench::screenshotPng(1);
    const image::Bytes bytes(png.begin(), png.end());
    steps.toggle();
    for (int i = 0; i < count; ++i) {
        const auto id = steps.reserve();
        steps.complete(*id, bytes);
        steps.changeDraft([&](StepSequence& draft) { draft.caption(*id, "Step " + std::to_string(i + 1) + ": open the invoice and check its total"); });
    }
    steps.changeDraft([](StepSequence& draft) { draft.finish(); });
}

// Runs one export and keeps the longest gap between ticks of a 1 ms timer.
void exportOnce(benchmark::State& state, StepCapture& steps, const fs::path& location, bool markdown)
{
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    qint64 longestPause = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, sinceTick.restart());
    });
    clock.start();
    sinceTick.start();
    ticker.start();
    steps.write(location, markdown);
    while (steps.exporting())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    state.counters["longest_pause_ms"] = double(longestPause);
}

void BM_LongPng12Steps(benchmark::State& state)
{
    bench::BenchFolder folder("steps");
    StepCapture steps(folder.localization.get());
    collect(steps, 12);
    for (auto _ : state)
        exportOnce(state, steps, folder.folder / "Quillmere Steps.png", false);
    state.counters["bytes"] = double(fs::file_size(folder.folder / "Quillmere Steps.png"));
}
BENCHMARK(BM_LongPng12Steps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Markdown50Steps(benchmark::State& state)
{
    bench::BenchFolder folder("steps");
    StepCapture steps(folder.localization.get());
    collect(steps, 50);
    for (auto _ : state)
        exportOnce(state, steps, folder.folder, true);
}
BENCHMARK(BM_Markdown50Steps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The parts of the tall export: drawing the sheet, then encoding it.
void BM_SheetThenEncode12Steps(benchmark::State& state)
{
    bench::BenchFolder folder("steps");
    StepCapture steps(folder.localization.get());
    collect(steps, 12);
    const StepCaptionText captions(false);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const Bitmap sheet = steps.draft().sheet(StepExport::pixelLimit, captions);
        state.counters["sheet_ms"] = double(clock.restart());
        benchmark::DoNotOptimize(image::encodePng(sheet));
        state.counters["encode_ms"] = double(clock.elapsed());
        state.counters["pixels_M"] = double(sheet.width) * sheet.height / 1e6;
    }
}
BENCHMARK(BM_SheetThenEncode12Steps)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "steps");
}
