// The shelf at 100,000 clips of which 300 pictures: opening to the first
// cards painted, scrolling 60 cards with their pictures (the slowest frame)
// and the quick look of a 1000 × 8000 screenshot (the longest GUI stall).
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/shelf/QuickLook.h"
#include "app/shelf/ShelfCarousel.h"
#include "app/shelf/ShelfImages.h"
#include "app/shelf/ShelfState.h"
#include "app/shelf/ShelfView.h"
#include "bench/AppBenchSupport.h"
#include "bench/BenchHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace quillmere;

constexpr int kClipCount = 100'000;
constexpr int kPictures = 300;

ClipStore::Bytes bytes(const QByteArray& data)
{
    return ClipStore::Bytes(data.begin(), data.end());
}

QByteArray tallScreenshot()
{
    QImage picture(1000, 8000, QImage::Format_RGB32);
    picture.fill(qRgb(240, 240, 244));
    for (int y = 0; y < 8000; y += 40)
        picture.setPixel(500, y, qRgb(20, 20, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

struct Fixture : bench::BenchFolder {
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<ClipboardViewModel> model;
    ShelfState state;
    std::mt19937_64 random{20261218};
    ClipItem tall;

    Fixture() : BenchFolder("shelf")
    {
        auto store = bench::filledHistory(folder / "history", kClipCount - kPictures - 1, random, "com.apple.finder");
        const QByteArray png = bench::screenshotPng(1);
        double now = 1'800'000'000;
        for (int i = 0; i < kPictures; ++i) {
            // One picture many times over; each its own entry.
            const std::string mark = std::to_string(i);
            QByteArray hashed = png;
            hashed.append(mark.c_str());
            store->add(ClipKind::image, "", std::nullopt, bytes(png), ClipStore::hash(ClipKind::image, bytes(hashed)),
                       std::nullopt, std::nullopt, now += (i % 5 == 0 ? 1 : 0.5));
            if (i % 2 == 0)
                store->add(ClipKind::text, "note " + mark, std::nullopt, std::nullopt,
                           ClipStore::hash(ClipKind::text, "note " + mark), std::nullopt, std::nullopt, now += 0.25);
        }
        const QByteArray screenshot = tallScreenshot();
        tall = store->add(ClipKind::image, "", std::nullopt, bytes(screenshot), ClipStore::hash(ClipKind::image, bytes(screenshot)),
                          std::nullopt, std::nullopt, 1'700'000'000);
        service = std::make_unique<ClipboardService>(std::move(store), *preferences);
        model = std::make_unique<ClipboardViewModel>(*service, *preferences);
        state.geometry = {{190, 32}, 32, 1512, 920};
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

// Showing the shelf and painting its first frame of cards.
void BM_OpenToFirstCards(benchmark::State& benchState)
{
    auto& f = fixture();
    QImage frame(1512 * 2, 400 * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    for (auto _ : benchState) {
        QElapsedTimer clock;
        clock.start();
        f.model->prepareForShow();
        ShelfView view(*f.model, f.state, *f.localization, [] {}, [] {});
        view.resize(1512, 920);
        f.state.setExpanded(true);
        f.state.setContentVisible(true);
        view.finishAnimations();
        view.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        benchState.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        f.state.setContentVisible(false);
        f.state.setExpanded(false);
    }
}
BENCHMARK(BM_OpenToFirstCards)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// 60 cards scrolled past in steps of a quarter card, pictures decoding
// meanwhile; the slowest frame counts.
void BM_ScrollSixtyCards(benchmark::State& benchState)
{
    auto& f = fixture();
    f.model->prepareForShow();
    f.model->setFilter(ClipFilter::all);
    ShelfView view(*f.model, f.state, *f.localization, [] {}, [] {});
    view.resize(1512, 920);
    f.state.setExpanded(true);
    f.state.setContentVisible(true);
    view.finishAnimations();
    ShelfCarousel& row = *view.carousel();
    QImage frame(row.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    double slowest = 0;
    for (auto _ : benchState) {
        row.scrollBy(-1e9);
        // The shelf is on screen before it scrolls: its first frame is the
        // opening's, timed above.
        QCoreApplication::sendPostedEvents();
        row.render(&frame);
        for (int step = 0; step < 60 * 4; ++step) {
            QElapsedTimer clock;
            clock.start();
            row.scrollBy(236.0 / 4);
            QCoreApplication::sendPostedEvents();
            row.render(&frame);
            slowest = std::max(slowest, double(clock.nsecsElapsed()) / 1e6);
        }
    }
    benchState.counters["slowest_frame_ms"] = slowest;
    f.state.setContentVisible(false);
    f.state.setExpanded(false);
}
BENCHMARK(BM_ScrollSixtyCards)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of the open shelf left alone: the ribbon repainted as the aurora
// drifts a step, children and all, as the window's backing store repaints it.
void BM_RestingFrame(benchmark::State& benchState)
{
    auto& f = fixture();
    f.model->prepareForShow();
    ShelfView view(*f.model, f.state, *f.localization, [] {}, [] {});
    view.resize(1512, 920);
    f.state.setExpanded(true);
    f.state.setContentVisible(true);
    view.finishAnimations();
    const double ratio = benchState.range(0);
    QImage frame(QSize(1512, 920) * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    const QSizeF ribbon = view.ribbonSize();
    const QRect area = QRectF((1512 - ribbon.width()) / 2, 0, ribbon.width(), ribbon.height()).toAlignedRect();
    view.render(&frame, QPoint(), QRegion(area), QWidget::DrawChildren);
    for (auto _ : benchState) {
        // A drift step later.
        QThread::msleep(34);
        QElapsedTimer clock;
        clock.start();
        frame.fill(Qt::transparent);
        view.render(&frame, QPoint(), QRegion(area), QWidget::DrawChildren);
        benchState.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    f.state.setContentVisible(false);
    f.state.setExpanded(false);
}
BENCHMARK(BM_RestingFrame)->Arg(1)->Arg(2)->UseManualTime()->MeasureProcessCPUTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// The quick look of a tall screenshot: building it and every frame until
// the sharp picture has arrived.
void BM_QuickLookTallScreenshot(benchmark::State& benchState)
{
    auto& f = fixture();
    double longest = 0;
    for (auto _ : benchState) {
        QElapsedTimer clock;
        clock.start();
        QuickLookView look(f.tall, *f.service, *f.localization);
        look.resize(1460, 560);
        QImage frame(look.size(), QImage::Format_ARGB32_Premultiplied);
        look.render(&frame);
        longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
        for (int i = 0; i < 200 && ShelfImages::shared().cached(f.tall, quickLookPixels({1000, 8000}, 1436 - 24)).isNull(); ++i) {
            QElapsedTimer frameClock;
            frameClock.start();
            QCoreApplication::sendPostedEvents();
            look.render(&frame);
            longest = std::max(longest, double(frameClock.nsecsElapsed()) / 1e6);
            QThread::msleep(16);
        }
    }
    benchState.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_QuickLookTallScreenshot)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "shelf");
}
