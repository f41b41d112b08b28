// The X11 input service under its own Xvfb: a chord pressed by another
// client to the hot key's `pressed`, a posted key to a peer window, and the
// processor time an idle session costs while the keyboard tap runs.
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/HotKeyCenter.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/VirtualKeys.h"
#include "tests/platform/desktop/X11Peer.h"
#include "tests/support/LiveX.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

#include <benchmark/benchmark.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using namespace quillmere;
using namespace quillmere::desktop;
using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, std::vector<double> milliseconds)
{
    if (milliseconds.empty())
        return;
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double share) {
        return milliseconds[std::min(milliseconds.size() - 1, std::size_t(share * double(milliseconds.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = milliseconds.back();
}

// Another XTest client pressing keys.
class Typist {
public:
    Typist() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~Typist() { xcb_disconnect(connection_); }
    void key(std::uint8_t keycode, bool down)
    {
        xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE,
            0, 0, 0);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
};

void ChordToPressed(benchmark::State& state)
{
    testing::X11Peer peer; // for the keycodes
    HotKeyCenter& center = HotKeyCenter::shared();
    if (!center.registerHotKey(keycode::c, carbon::optionKey, 1, 1)) {
        state.SkipWithError("Alt+C was refused");
        return;
    }
    Clock::time_point firedAt;
    QEventLoop waiting; // the GUI thread sleeps until the press arrives, as the app's does
    const auto connection = QObject::connect(&center, &HotKeyCenter::pressed, [&] {
        firedAt = Clock::now();
        waiting.quit();
    });
    Typist typist;
    const std::uint8_t alt = peer.keycode("Alt_L"), c = peer.keycode("c");
    std::vector<double> latencies;
    for (auto _ : state) {
        typist.key(alt, true);
        const auto pressedAt = Clock::now();
        typist.key(c, true);
        QTimer::singleShot(1000, &waiting, &QEventLoop::quit);
        waiting.exec();
        latencies.push_back(std::chrono::duration<double, std::milli>(firedAt - pressedAt).count());
        typist.key(c, false);
        typist.key(alt, false);
        QTest::qWait(2);
    }
    QObject::disconnect(connection);
    center.unregisterHotKey(1, 1);
    report(state, latencies);
}
BENCHMARK(ChordToPressed)->Iterations(300)->Unit(benchmark::kMillisecond);

void PostToPeer(benchmark::State& state)
{
    testing::X11Peer peer;
    peer.focus();
    const std::uint8_t v = peer.keycode("v");
    std::vector<double> latencies;
    for (auto _ : state) {
        peer.clearKeys();
        const auto postedAt = Clock::now();
        events::postKey(makeKeyEvent(keycode::v, modifier::command, KeyEvent::Type::keyDown));
        // The peer notes the arrival on its own thread; this one may sleep.
        peer.waitForKeys([&](const auto&) { return !peer.presses(v).empty(); }, 1000);
        latencies.push_back(std::chrono::duration<double, std::milli>(peer.presses(v).front().at - postedAt).count());
        events::postKey(makeKeyEvent(keycode::v, 0, KeyEvent::Type::keyUp));
        QTest::qWait(2);
    }
    report(state, latencies);
}
BENCHMARK(PostToPeer)->Iterations(300)->Unit(benchmark::kMillisecond);

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor time per second of this process while nothing happens.
double idleProcessorMsPerSecond()
{
    const double start = processSeconds();
    QEventLoop idle; // sleeps in poll, unlike a polling wait
    QTimer::singleShot(2000, &idle, &QEventLoop::quit);
    idle.exec();
    return (processSeconds() - start) * 1000 / 2;
}

// An idle session while the tap, a key monitor and a pointer monitor
// listen, beside the same process idle without them.
void IdleWithTheTapOn(benchmark::State& state)
{
    double without = 0, with = 0;
    for (auto _ : state) {
        without = idleProcessorMsPerSecond();
        EventTap tap([](const KeyEvent&) { return true; }, [] {});
        GlobalKeyMonitor keys([](const KeyEvent&) {});
        GlobalPointerMonitor pointer([](Point) {}, [](Point, PointerButton) {});
        if (!tap.isActive()) {
            state.SkipWithError("no tap");
            return;
        }
        with = idleProcessorMsPerSecond();
    }
    state.counters["cpu_ms_per_s_without"] = without;
    state.counters["cpu_ms_per_s_with_tap"] = with;
}
BENCHMARK(IdleWithTheTapOn)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    const testing::XServer server;
    if (!server.isRunning()) {
        std::cerr << server.error().toStdString() << "\n";
        return 1;
    }
    ::setenv("DISPLAY", server.display().toUtf8().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("XDG_SESSION_TYPE", "x11", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
