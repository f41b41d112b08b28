#include "app/recording/ScreenRecorder.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Screens.h"
#include "platform/media/MovieReader.h"
#include "tests/support/LiveX.h"
#include "tests/support/MovieProbe.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>

// Recording a real X screen: the parent starts Xvfb, the child records a
// region an xterm keeps rewriting and reads the movie back.

namespace quillmere {
namespace {

int differingPixels(const Bitmap& a, const Bitmap& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const Rgba p = a.at(x, y);
            const Rgba q = b.at(x, y);
            count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    return count;
}

TEST(LiveRecordingChild, TwoSecondsOfAChangingRegionReadBackAsAMovie)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    QProcess peer;
    peer.start("xterm", {"-geometry", "60x20+0+0", "-e", "sh", "-c", "while true; do date +%N; sleep 0.05; done"});
    ASSERT_TRUE(peer.waitForStarted(5000));
    QTest::qWait(1000);

    const testing::TempDir dir;
    const desktop::Screen screen = desktop::screens::all().front();
    ScreenRecorder::Options options;
    options.target = desktop::StreamTarget{screen, desktop::Rect{{0, screen.frame.size.height - 240}, {320, 240}}, std::nullopt};
    options.size = QSize(320, 240);
    options.fps = 30;
    options.url = dir.path() / "live.mp4";
    // Sound where the session has a sound server; left out where it has none.
    options.sound = ScreenRecorder::Sound::systemAudio | ScreenRecorder::Sound::microphone;
    ScreenRecorder recorder(options);
    recorder.start();
    QTest::qWait(2000);
    const auto result = recorder.stop(true);
    ASSERT_TRUE(result.has_value());
    std::cout << "[bench] live 320x240 for 2 s: " << recorder.frames() << " frames, " << recorder.dropped()
              << " dropped" << std::endl;
    EXPECT_NEAR(result->duration, 2.0, 0.3);
    EXPECT_GE(recorder.frames(), 40);

    const auto movie = testing::probeMovie(result->url);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_EQ(movie->video->profile, "High");
    EXPECT_EQ(movie->video->width, 320);
    EXPECT_EQ(movie->video->height, 240);
    const int tracks = (recorder.sound() & ScreenRecorder::Sound::systemAudio ? 1 : 0)
        + (recorder.sound() & ScreenRecorder::Sound::microphone ? 1 : 0);
    EXPECT_EQ(static_cast<int>(movie->audio.size()), tracks);

    media::MovieReader reader(result->url);
    const auto early = reader.frameAt(0.1, 320, 240);
    const auto late = reader.frameAt(1.8, 320, 240);
    ASSERT_TRUE(early && late);
    EXPECT_GT(differingPixels(*early, *late), 20) << "the xterm's lines changed";
    peer.kill();
    peer.waitForFinished(3000);
}

TEST(LiveRecording, RecordsARegionOfARealXScreen)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xterm").isEmpty());
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "LiveRecordingChild.*", 90000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    child.printBenchLine();
}

} // namespace
} // namespace quillmere
