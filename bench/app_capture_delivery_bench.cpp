// A 2880×1800 full-screen capture from the chosen picture to the pasteboard,
// a history row with its payload and a saved file; and reading the text of a
// 1440×900 screenshot of about 20 and about 100 lines on one warm engine.
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/clipboard/ClipboardService.h"
#include "app/imaging/TextLines.h"
#include "app/kit/BitmapImage.h"
#include "bench/AppBenchSupport.h"
#include "core/history/ClipStore.h"
#include "core/support/ImageCodec.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/TextRecognizer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace quillmere;
namespace fs = std::filesystem;

// Lines of text in one or two columns right of a dark sidebar.
QImage screenshot(QSize size, int lines, int pixels, int columns = 1)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(QColor(236, 238, 242));
    QPainter painter(&image);
    const int sidebar = size.width() / 8;
    painter.fillRect(0, 0, sidebar, size.height(), QColor(40, 44, 52));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const int perColumn = (lines + columns - 1) / columns;
    const double step = double(size.height() - 40) / perColumn;
    const double columnWidth = double(size.width() - sidebar) / columns;
    for (int row = 0; row < lines; ++row)
        painter.drawText(QPointF(sidebar + 20 + columnWidth * (row / perColumn), 20 + step * (row % perColumn) + pixels),
                         QStringLiteral("Line %1 of the report: revenue %2 and costs").arg(row + 1).arg(4100 + row));
    return image;
}

struct Fixture {
    fs::path folder;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<CaptureController> controller;

    Fixture()
    {
        char pattern[] = "/tmp/quillmere-delivery-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        defaults = std::make_unique<UserDefaults>("app.quillmere.Quillmere", folder / "defaults");
        localization = std::make_unique<Localization>(*defaults, *Bundle::open(QUILLMERE_BUNDLE_DIR));
        preferences = std::make_unique<Preferences>(*defaults, *localization);
        preferences->setCaptureSound(false);
        preferences->setCapturePreview(false);
        preferences->setCaptureSave(true);
        preferences->setCaptureFolder(folder / "Captures");
        service = std::make_unique<ClipboardService>(std::make_unique<ClipStore>(folder / "history"), *preferences);
        // The history's own recognition of the picture comes later and is not timed.
        service->setPictureReading({[] { return false; }, [](const Bitmap&) { return std::optional<std::string>(); },
                                    [](const Bitmap&) { return std::vector<std::string>(); }});
        controller = std::make_unique<CaptureController>(service.get(), preferences.get());
    }
    ~Fixture() { fs::remove_all(folder); }
};

void BM_FullScreenDelivery(benchmark::State& state)
{
    Fixture fixture;
    const QImage picture = screenshot({2880, 1800}, 40, 26);
    const desktop::Screen screen = desktop::screens::all().front();
    int delivered = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        fixture.controller->delivery().finishImage(picture, CaptureContext{screen, std::nullopt});
        ++delivered;
        while (fixture.service->store().count() < delivered)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["encode_ms"] = *fixture.controller->delivery().lastDeliverySecondsForTesting() * 1000;
        // Each capture is a new picture to the history.
        fixture.service->store().clear(true);
        delivered = 0;
    }
}
BENCHMARK(BM_FullScreenDelivery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The parts of the delivery's encoding step on the same picture.
void BM_ConvertAndEncodePng(benchmark::State& state)
{
    const QImage picture = screenshot({2880, 1800}, 40, 26);
    for (auto _ : state) {
        const Bitmap bitmap = toBitmap(picture);
        benchmark::DoNotOptimize(image::encodePng(bitmap));
    }
}
BENCHMARK(BM_ConvertAndEncodePng)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EncodeTiff(benchmark::State& state)
{
    const Bitmap bitmap = toBitmap(screenshot({2880, 1800}, 40, 26));
    for (auto _ : state)
        benchmark::DoNotOptimize(image::encodeTiff(bitmap));
}
BENCHMARK(BM_EncodeTiff)->Unit(benchmark::kMillisecond)->Iterations(5);

void readLines(benchmark::State& state, int lines)
{
    const QImage picture = lines > 50 ? screenshot({1440, 900}, lines, 12, 2) : screenshot({1440, 900}, lines, 16);
    const Bitmap bitmap = toBitmap(picture);
    TextRecognizer::recognizeLines(bitmap); // warms the engine
    std::size_t found = 0;
    for (auto _ : state)
        found = TextLines::find(picture).size();
    state.counters["lines"] = double(found);
}

void BM_Recognize20Lines(benchmark::State& state)
{
    readLines(state, 20);
}
BENCHMARK(BM_Recognize20Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Recognize100Lines(benchmark::State& state)
{
    readLines(state, 100);
}
BENCHMARK(BM_Recognize100Lines)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "delivery");
}
