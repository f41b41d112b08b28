// The history views at 100,000 clips: a new search text to new items (p95;
// also for one- and two-letter searches),
// painting 12 rows, reading 5 MB of RTF, previewing a 100,000-character
// text and the 96-pixel thumbnail of a 2880×1800 PNG.
#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipListModel.h"
#include "app/clipboard/ClipPreview.h"
#include "app/clipboard/ClipRowDelegate.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/Thumbnails.h"
#include "bench/AppBenchSupport.h"
#include "bench/BenchHistory.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "platform/foundation/RtfReader.h"
#include "platform/foundation/RtfWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using namespace quillmere;
namespace fs = std::filesystem;

constexpr int kClipCount = 100'000;

using bench::randomWords;

struct Fixture : bench::BenchFolder {
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<ClipboardViewModel> model;
    std::mt19937_64 random{20261217};

    Fixture() : BenchFolder("history")
    {
        service = std::make_unique<ClipboardService>(
            bench::filledHistory(folder / "history", kClipCount, random, "com.apple.finder"), *preferences);
        model = std::make_unique<ClipboardViewModel>(*service, *preferences);
        model->prepareForShow();
        bench::waitForShortWords(service->store());
    }

    ~Fixture()
    {
        model.reset();
        service.reset();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// Each iteration types one more letter of a word, then clears the field.
void BM_QueryToItems(benchmark::State& state)
{
    auto& f = fixture();
    const std::vector<std::string> typed = {"q", "qu", "que", "quer", "query", "", "lo", "lor", "lore", "lorem", ""};
    std::vector<double> times;
    std::size_t next = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        f.model->setQuery(typed[next++ % typed.size()]);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] = times[std::size_t(double(times.size() - 1) * 0.95)];
    state.counters["items"] = double(f.model->items().size());
}
BENCHMARK(BM_QueryToItems)->Iterations(220)->Unit(benchmark::kMillisecond);

// One- and two-letter searches, each after an empty field: letters and
// pairs the history holds everywhere, in a few clips, or nowhere.
void BM_ShortQueryToItems(benchmark::State& state)
{
    auto& f = fixture();
    const std::vector<std::string> typed = {"e", "", "q", "", "#9", "", "\u00e9", "", "zq", "", "99", "",
                                            "\u20ac", "", "ab", "", "x", "", "#", "", "7", ""};
    std::vector<double> times;
    std::size_t next = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        f.model->setQuery(typed[next++ % typed.size()]);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] = times[std::size_t(double(times.size() - 1) * 0.95)];
    state.counters["max_ms"] = times.back();
}
BENCHMARK(BM_ShortQueryToItems)->Iterations(220)->Unit(benchmark::kMillisecond);

void BM_PaintTwelveRows(benchmark::State& state)
{
    auto& f = fixture();
    f.model->setQuery("");
    Thumbnails thumbnails;
    ClipListModel list(*f.model, thumbnails);
    AppIcons icons(desktop::SimDesktop::shared().workspace());
    ClipRowDelegate delegate(icons, desktop::SimDesktop::shared().workspace(), *f.localization);
    QImage canvas(360 * 2, ClipRowDelegate::rowHeight * 12 * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    QStyleOptionViewItem option;
    for (auto _ : state) {
        QPainter painter(&canvas);
        for (int row = 0; row < 12; ++row) {
            option.rect = QRect(0, row * ClipRowDelegate::rowHeight, 360, ClipRowDelegate::rowHeight);
            delegate.paint(&painter, option, list.index(row));
        }
    }
}
BENCHMARK(BM_PaintTwelveRows)->Unit(benchmark::kMillisecond);

std::string fiveMegabytesOfRtf()
{
    std::mt19937_64 random(5);
    styled::Document document;
    std::size_t size = 0;
    for (int p = 0; size < 5'000'000; ++p) {
        styled::Paragraph paragraph;
        for (int r = 0; r < 8; ++r) {
            styled::Style style;
            style.bold = r % 2 == 0;
            style.fontFamily = r % 3 == 0 ? "Helvetica Neue" : "Menlo";
            style.pointSize = 12 + r;
            paragraph.runs.push_back({randomWords(random, 60) + (r == 5 ? " caf\u00e9 \u65e5\u672c" : ""), style});
        }
        document.paragraphs.push_back(std::move(paragraph));
        if (p % 100 == 0)
            size = styled::rtf(document).size();
    }
    return styled::rtf(document);
}

void BM_ReadFiveMegabytesOfRtf(benchmark::State& state)
{
    static const std::string rtf = fiveMegabytesOfRtf();
    for (auto _ : state)
        benchmark::DoNotOptimize(styled::readRtf(rtf));
    state.counters["bytes"] = double(rtf.size());
}
BENCHMARK(BM_ReadFiveMegabytesOfRtf)->Unit(benchmark::kMillisecond);

// From a new selection to its preview painted, as the panel shows it.
void BM_PreviewHundredThousandCharacters(benchmark::State& state)
{
    auto& f = fixture();
    AppIcons icons(desktop::SimDesktop::shared().workspace());
    ClipPreview preview(*f.model, icons, desktop::SimDesktop::shared().workspace(), *f.localization);
    preview.resize(440, 400);
    preview.show();
    QCoreApplication::processEvents();
    ClipItem item;
    item.kind = ClipKind::text;
    std::int64_t id = 0;
    for (auto _ : state) {
        state.PauseTiming();
        item.id = ++id;
        item.text = randomWords(f.random, 100'000);
        state.ResumeTiming();
        preview.setItem(item);
        QCoreApplication::processEvents();
        preview.repaint();
    }
}
BENCHMARK(BM_PreviewHundredThousandCharacters)->Unit(benchmark::kMillisecond);

void BM_ThumbnailOfLargePng(benchmark::State& state)
{
    const QString path = QString::fromStdString((fixture().folder / "large.png").string());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bench::screenshotPng(1));
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(Thumbnails::decode(path));
}
BENCHMARK(BM_ThumbnailOfLargePng)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "history");
}
