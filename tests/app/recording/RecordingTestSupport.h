#pragma once

#include "app/base/Timers.h"
#include "app/recording/ScreenRecorder.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimFrameStream.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <chrono>

namespace quillmere::testing {

using namespace std::chrono_literals;

// The simulated desktop with its stream clock in the test's hands.
class SimStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::SimDesktop::shared().reset();
        desktop::SimStreamClock::shared().setManual(true);
    }
    void TearDown() override { desktop::SimStreamClock::shared().setManual(false); }

    static void advance(std::chrono::milliseconds by)
    {
        // In steps, the way a real clock ticks.
        for (auto left = by; left > 0ms; left -= std::min(left, std::chrono::milliseconds(10)))
            desktop::SimStreamClock::shared().advance(std::min(left, std::chrono::milliseconds(10)));
    }

    // Moves the waits and the stream's clock together, 10 ms a step.
    static void run(ManualTimers& timers, std::chrono::milliseconds by)
    {
        for (auto left = by; left > 0ms; left -= std::min(left, std::chrono::milliseconds(10))) {
            const auto step = std::min(left, std::chrono::milliseconds(10));
            timers.advance(step);
            desktop::SimStreamClock::shared().advance(step);
        }
        timers.advance(0ms);
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Options for an area of the primary screen at its own pixel scale.
    ScreenRecorder::Options options(std::filesystem::path url, int fps = 30, int sound = 0) const
    {
        ScreenRecorder::Options o;
        const desktop::Screen screen = desktop::screens::all().front();
        o.target = desktop::StreamTarget{screen, desktop::Rect{{100, 100}, {160, 120}}, std::nullopt};
        o.size = QSize(320, 240);
        o.fps = fps;
        o.sound = sound;
        o.url = std::move(url);
        return o;
    }

    TempDir dir;
};

} // namespace quillmere::testing
