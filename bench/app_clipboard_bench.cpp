// The clipboard service at 100,000 clips: recording a 2,000-character copy
// (the GUI thread's part, and until it is stored and answered);
// PNG, TIFF and 2 MB HTML copies from the pasteboard into the history and
// 20 pictures' recognition, each with how long the GUI thread stalled
// meanwhile (1 ms timer gaps); a picture entry back onto the pasteboard,
// and its TIFF form when a reader asks for it.
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/kit/BitmapImage.h"
#include "bench/AppBenchSupport.h"
#include "core/history/ClipStore.h"
#include "core/support/Dates.h"
#include "core/support/ImageCodec.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sys/resource.h>

namespace {

using namespace quillmere;
namespace fs = std::filesystem;

constexpr int kClipCount = 100'000;

std::string text(std::mt19937_64& random, std::size_t length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz      ";
    std::string out(length, ' ');
    for (char& c : out)
        c = letters[random() % (sizeof(letters) - 1)];
    return out;
}

struct Fixture {
    bench::BenchFolder base{"clipboard"};
    std::unique_ptr<ClipboardService> service;
    std::mt19937_64 random{20261217};

    Fixture()
    {
        base.preferences->setMaxItems(kClipCount * 2);
        auto store = std::make_unique<ClipStore>(base.folder / "history");
        std::uniform_int_distribution<std::size_t> length(10, 2000);
        // Used in the last day and a half: the first purge keeps them all.
        double now = dates::now() - kClipCount;
        for (int i = 0; i < kClipCount; ++i) {
            const std::string clip = text(random, length(random)) + " #" + std::to_string(i);
            store->add(ClipKind::text, clip, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, clip),
                       "com.example.editor", std::nullopt, now += 1);
        }
        service = std::make_unique<ClipboardService>(std::move(store), *base.preferences);
        service->start();
        service->finishWrites();
    }

    ~Fixture() { service.reset(); }
};

// Made on first use; main ends it while the application still runs.
std::unique_ptr<Fixture>& sharedFixture()
{
    static std::unique_ptr<Fixture> shared;
    return shared;
}

Fixture& fixture()
{
    if (!sharedFixture())
        sharedFixture() = std::make_unique<Fixture>();
    return *sharedFixture();
}

// The GUI thread's part of a copy; the writer's part is left out of the
// time, though each copy is stored before the next.
void BM_Record2000Characters(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        CopiedText copy{text(f.random, 2000), std::nullopt};
        QElapsedTimer clock;
        clock.start();
        f.service->record(std::move(copy), "com.example.editor");
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        f.service->finishWrites();
    }
}
BENCHMARK(BM_Record2000Characters)->Unit(benchmark::kMicrosecond)->UseManualTime();

// From the copy to its entry stored and `didRecord` and the revision given.
void BM_Record2000CharactersStored(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        CopiedText copy{text(f.random, 2000), std::nullopt};
        state.ResumeTiming();
        f.service->record(std::move(copy), "com.example.editor");
        f.service->finishWrites();
    }
}
BENCHMARK(BM_Record2000CharactersStored)->Unit(benchmark::kMicrosecond)->UseRealTime();

QByteArray screenshotTiff(int variant)
{
    const image::Bytes tiff = image::encodeTiff(toBitmap(QImage::fromData(bench::screenshotPng(variant))));
    return QByteArray(reinterpret_cast<const char*>(tiff.data()), qsizetype(tiff.size()));
}

// About 2 MB of styled HTML and its plain text.
std::pair<std::string, std::string> largeHtml(int variant)
{
    std::string html = "<html><body>";
    std::string plain;
    for (int i = 0; html.size() < 1'990'000; ++i) {
        const std::string words = "Paragraph " + std::to_string(variant) + "." + std::to_string(i)
            + " of the quarterly report with figures and notes";
        html += "<p style=\"font-size:14px\"><b>" + words + "</b> and <a href=\"https://example.com/" + std::to_string(i)
            + "\">a link</a> — <i>größer</i> 数字</p>";
        plain += words + " and a link — größer 数字\n";
    }
    return {html + "</body></html>", plain};
}

void copy(const desktop::PasteboardItem& item)
{
    desktop::Pasteboard& board = desktop::SimDesktop::shared().pasteboard();
    board.clearContents();
    board.writeItems({item});
}

// Runs the event loop from `begin` until the service's revision has grown
// by `changes`; the longest gap between 1 ms ticks meanwhile, in ms.
double longestStallUntil(int changes, const std::function<void()>& begin)
{
    auto& f = fixture();
    const int revision = f.service->revision();
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double gap = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 at = clock.nsecsElapsed();
        gap = std::max(gap, double(at - last) / 1e6);
        last = at;
        if (f.service->revision() - revision >= changes)
            loop.quit();
    });
    tick.start();
    QTimer::singleShot(0, begin);
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    loop.exec();
    return gap;
}

// From a copy on the pasteboard to its history entry; the stall counters.
void copyToRow(benchmark::State& state, const std::function<desktop::PasteboardItem(int variant)>& make)
{
    auto& f = fixture();
    int variant = 0;
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const desktop::PasteboardItem item = make(++variant);
        state.ResumeTiming();
        const double gap = longestStallUntil(1, [&] {
            copy(item);
            f.service->watcher()->check();
        });
        worst = std::max(worst, gap);
        total += gap;
    }
    state.counters["mean_stall_ms"] = total / double(state.iterations());
    state.counters["worst_stall_ms"] = worst;
}

void BM_PictureCopyStall(benchmark::State& state)
{
    copyToRow(state, [](int variant) {
        desktop::PasteboardItem item;
        item.setData(desktop::pasteboardType::png, bench::screenshotPng(variant));
        return item;
    });
}
BENCHMARK(BM_PictureCopyStall)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TiffCopyToRow(benchmark::State& state)
{
    copyToRow(state, [](int variant) {
        desktop::PasteboardItem item;
        item.setData(desktop::pasteboardType::tiff, screenshotTiff(variant));
        return item;
    });
}
BENCHMARK(BM_TiffCopyToRow)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_HtmlCopyToRow(benchmark::State& state)
{
    copyToRow(state, [](int variant) {
        const auto [html, plain] = largeHtml(variant);
        desktop::PasteboardItem item;
        item.setString(desktop::pasteboardType::string, plain);
        item.setString(desktop::pasteboardType::html, html);
        return item;
    });
}
BENCHMARK(BM_HtmlCopyToRow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

double peakResidentMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// 20 screenshots recorded at once, until every one has its text and codes.
void BM_TwentyPicturesRecognised(benchmark::State& state)
{
    auto& f = fixture();
    constexpr int pictures = 20;
    int variant = 1000;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CopiedImage> copies;
        for (int i = 0; i < pictures; ++i) {
            const QByteArray png = bench::screenshotPng(++variant);
            copies.push_back(CopiedImage{CopiedBytes(png.begin(), png.end())});
        }
        state.ResumeTiming();
        // One change for each entry, one for each recognition; the copies
        // arrive one event apart, as polls would bring them.
        worst = std::max(worst, longestStallUntil(2 * pictures, [&] {
            for (const CopiedImage& copied : copies)
                QTimer::singleShot(0, [&f, &copied] { f.service->record(copied, "com.example.viewer"); });
        }));
    }
    state.counters["worst_stall_ms"] = worst;
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
}
BENCHMARK(BM_TwentyPicturesRecognised)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A 2880×1800 picture entry written back to the pasteboard.
void BM_CopyPictureToPasteboard(benchmark::State& state)
{
    auto& f = fixture();
    const QByteArray png = bench::screenshotPng(7);
    f.service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, "com.example.viewer");
    f.service->finishWrites();
    const ClipItem picture = f.service->store().items(ClipFilter::image, "", 1).at(0);
    f.service->waitForRecognition();
    for (auto _ : state) {
        f.service->copyToPasteboard(picture, false);
        state.PauseTiming();
        f.service->finishWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyPictureToPasteboard)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A reader asking for the TIFF form of that entry on the pasteboard: made
// then, on the thread that answers it.
void BM_TiffAskedOfAPictureOnThePasteboard(benchmark::State& state)
{
    auto& f = fixture();
    const QByteArray png = bench::screenshotPng(8);
    f.service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, "com.example.viewer");
    f.service->finishWrites();
    const ClipItem picture = f.service->store().items(ClipFilter::image, "", 1).at(0);
    desktop::Pasteboard& board = desktop::SimDesktop::shared().pasteboard();
    for (auto _ : state) {
        state.PauseTiming();
        f.service->copyToPasteboard(picture, false);
        f.service->finishWrites();
        state.ResumeTiming();
        if (!board.data(desktop::pasteboardType::tiff))
            state.SkipWithError("no TIFF form");
    }
}
BENCHMARK(BM_TiffAskedOfAPictureOnThePasteboard)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "clipboard", [] { sharedFixture().reset(); });
}
