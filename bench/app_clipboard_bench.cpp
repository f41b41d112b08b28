// The clipboard service at 100,000 clips: recording a 2,000-character copy,
// and how long the GUI thread stalls while a 2880×1800 PNG copy goes from
// the pasteboard into the history (1 ms timer gaps).
#include "bench/AppBenchSupport.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/shell/Localization.h"
#include "app/shell/Preferences.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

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
        double now = 1'700'000'000;
        for (int i = 0; i < kClipCount; ++i) {
            const std::string clip = text(random, length(random)) + " #" + std::to_string(i);
            store->add(ClipKind::text, clip, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, clip),
                       "com.example.editor", std::nullopt, now += 1);
        }
        service = std::make_unique<ClipboardService>(std::move(store), *base.preferences);
        service->start();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_Record2000Characters(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const CopiedText copy{text(f.random, 2000), std::nullopt};
        state.ResumeTiming();
        f.service->record(copy, "com.example.editor");
    }
}
BENCHMARK(BM_Record2000Characters)->Unit(benchmark::kMicrosecond);

// The longest gap between 1 ms ticks of the GUI thread from the copy to
// its history entry, in milliseconds.
void BM_PictureCopyStall(benchmark::State& state)
{
    auto& f = fixture();
    int variant = 0;
    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray png = bench::screenshotPng(++variant);
        state.ResumeTiming();
        desktop::PasteboardItem item;
        item.setData(desktop::pasteboardType::png, png);
        desktop::Pasteboard& board = desktop::SimDesktop::shared().pasteboard();
        board.clearContents();
        board.writeItems({item});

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
            if (f.service->revision() != revision)
                loop.quit();
        });
        tick.start();
        QTimer::singleShot(0, [&] { f.service->watcher()->check(); });
        QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
        loop.exec();
        worst = std::max(worst, gap);
        total += gap;
    }
    state.counters["mean_stall_ms"] = total / double(state.iterations());
    state.counters["worst_stall_ms"] = worst;
}
BENCHMARK(BM_PictureCopyStall)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "clipboard");
}
