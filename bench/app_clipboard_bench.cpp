// The clipboard service at 100,000 clips: recording a 2,000-character copy,
// and how long the GUI thread stalls while a 2880×1800 PNG copy goes from
// the pasteboard into the history (1 ms timer gaps).
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "bench/BenchHistory.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using namespace quillmere;
namespace fs = std::filesystem;

constexpr int kClipCount = 100'000;

std::string text(std::mt19937_64& random, std::size_t length)
{
    return bench::randomWords(random, length);
}

struct Fixture : bench::BenchSettings {
    std::unique_ptr<ClipboardService> service;
    std::mt19937_64 random{20261217};

    Fixture() : BenchSettings("/tmp/quillmere-clipboard-bench")
    {
        preferences->setMaxItems(kClipCount * 2);
        service = std::make_unique<ClipboardService>(
            bench::filledHistory(folder / "history", kClipCount, random, "com.example.editor"), *preferences);
        service->start();
    }

    ~Fixture() { service.reset(); }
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

QByteArray screenshotPng(int variant)
{
    QImage picture(2880, 1800, QImage::Format_RGB32);
    picture.fill(qRgb(246, 246, 248));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 2880, 120, qRgb(228, 230, 235));
    painter.fillRect(1900, 400, 700, 500, qRgb(60, 120, 200));
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    for (int row = 0; row < 36; ++row)
        painter.drawText(580, 200 + row * 44, QString("Invoice %1 — total %2 USD").arg(variant * 100 + row).arg(row * 137));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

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
        const QByteArray png = screenshotPng(++variant);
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
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char home[] = "/tmp/quillmere-clipboard-home-XXXXXX";
    ::setenv("HOME", ::mkdtemp(home), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
