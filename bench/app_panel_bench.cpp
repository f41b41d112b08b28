// The history list panel over 100,000 clips (the newest 300 hold 60
// pictures), offscreen: from show to the first rows painted, from a
// keystroke in the search field to the list painted (p95, one- and
// two-letter queries included), and scrolling through 300 rows (the
// slowest frame).
#include "app/clipboard/ClipListView.h"
#include "app/clipboard/ClipboardPanelController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardView.h"
#include "bench/AppBenchSupport.h"
#include "bench/BenchHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace quillmere;

constexpr int kClipCount = 100'000;
constexpr int kPictures = 60;

ClipStore::Bytes bytes(const QByteArray& data)
{
    return ClipStore::Bytes(data.begin(), data.end());
}

struct Fixture : bench::BenchFolder {
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<ClipboardPanelController> panel;
    std::mt19937_64 random{20261219};

    Fixture() : BenchFolder("panel")
    {
        auto store = bench::filledHistory(folder / "history", kClipCount - kPictures, random, "com.apple.finder");
        const QByteArray png = bench::screenshotPng(2);
        double now = 1'800'000'000;
        for (int i = 0; i < kPictures; ++i) {
            // One picture many times over; each its own entry, four texts apart.
            QByteArray hashed = png;
            hashed.append(std::to_string(i).c_str());
            store->add(ClipKind::image, "", std::nullopt, bytes(png), ClipStore::hash(ClipKind::image, bytes(hashed)),
                       std::nullopt, std::nullopt, now += 5);
            for (int j = 0; j < 4; ++j) {
                const std::string text = bench::randomWords(random, 200) + " @" + std::to_string(i * 4 + j);
                store->add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text),
                           "com.apple.finder", std::nullopt, now += 1);
            }
        }
        service = std::make_unique<ClipboardService>(std::move(store), *preferences);
        panel = std::make_unique<ClipboardPanelController>(*service, preferences.get(), localization.get());
        // The first showing starts the index of short search words; the
        // window system then catches up with the hiding before any timing.
        panel->show();
        bench::waitForShortWords(service->store());
        panel->hide();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 600)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    ~Fixture()
    {
        panel.reset();
        service.reset();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// Notes each paint of the list's rows.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* viewport) : viewport_(viewport) { viewport_->installEventFilter(this); }
    ~PaintWatch() override { viewport_->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport_ && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget* viewport_;
};

// Runs the event loop until the rows were painted once more; false when
// they were not within two seconds.
bool untilPainted(PaintWatch& watch)
{
    const int before = watch.paints;
    QElapsedTimer limit;
    limit.start();
    while (watch.paints == before && limit.elapsed() < 2000)
        QCoreApplication::processEvents();
    return watch.paints != before;
}

// Lets the background work of the last step end and its results arrive.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Shown and holding the keyboard once the window system has caught up.
bool shown(ClipboardPanelController& panel)
{
    settle();
    panel.show();
    settle();
    return panel.isVisible();
}

void BM_ShowToFirstRows(benchmark::State& state)
{
    auto& f = fixture();
    PaintWatch watch(f.panel->view().list()->viewport());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        f.panel->show();
        if (!untilPainted(watch)) {
            state.SkipWithError("the rows were not painted");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        f.panel->hide();
        settle();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowToFirstRows)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void press(QWidget* field, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &up);
}

// One key into the search field, to the end of the event-loop turn that
// repaints the panel; then the background work it started may finish.
double keystroke(QLineEdit* field, int key, const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    press(field, key, text);
    QCoreApplication::processEvents();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    settle();
    return elapsed;
}

// Words typed letter by letter and erased again; common letters of the
// history and letters and pairs it holds rarely or never.
void BM_KeystrokeToList(benchmark::State& state)
{
    auto& f = fixture();
    if (!shown(*f.panel)) {
        state.SkipWithError("the panel did not stay shown");
        return;
    }
    QLineEdit* field = f.panel->view().searchField();
    const std::vector<QString> words{"lorem", "q", "#9", "\u00e9t\u00e9", "zq", "99", "\u20ac", "ab", "x", "@7"};
    std::vector<double> times;
    for (auto _ : state) {
        for (const QString& word : words) {
            for (const QChar letter : word)
                times.push_back(keystroke(field, Qt::Key_unknown, QString(letter)));
            for (qsizetype i = 0; i < word.size(); ++i)
                times.push_back(keystroke(field, Qt::Key_Backspace, {}));
        }
    }
    state.counters["still_shown"] = f.panel->isVisible();
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] = times[std::size_t(double(times.size() - 1) * 0.95)];
    state.counters["max_ms"] = times.back();
    state.counters["keys"] = double(times.size());
    f.panel->hide();
}
BENCHMARK(BM_KeystrokeToList)->Iterations(1)->Unit(benchmark::kMillisecond);

// Down the 300 rows a quarter row per frame, pictures decoding meanwhile.
void BM_ScrollThreeHundredRows(benchmark::State& state)
{
    auto& f = fixture();
    if (!shown(*f.panel)) {
        state.SkipWithError("the panel did not stay shown");
        return;
    }
    ClipListView* list = f.panel->view().list();
    PaintWatch watch(list->viewport());
    QScrollBar* bar = list->verticalScrollBar();
    double slowest = 0;
    int frames = 0;
    for (auto _ : state) {
        bar->setValue(0);
        settle();
        while (bar->value() < bar->maximum()) {
            QElapsedTimer clock;
            clock.start();
            bar->setValue(bar->value() + 11);
            if (!untilPainted(watch)) {
                state.SkipWithError("the rows were not painted");
                return;
            }
            slowest = std::max(slowest, double(clock.nsecsElapsed()) / 1e6);
            ++frames;
        }
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["frames"] = frames;
    state.counters["rows"] = double(f.panel->model().items().size());
    f.panel->hide();
}
BENCHMARK(BM_ScrollThreeHundredRows)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "panel");
}
