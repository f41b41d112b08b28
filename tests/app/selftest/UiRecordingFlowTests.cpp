#include "SuiteFixture.h"

#include "app/capture/CaptureController.h"
#include "app/selftest/UiRecordingFlow.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimFrameStream.h"
#include "platform/media/GifReader.h"
#include "platform/media/MovieReader.h"
#include "tests/support/LiveX.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace quillmere {
namespace {

using testing::LineRecorder;

// A user's settings file, the primary simulated screen (scale 2) and a
// controller of the flow's own, as the interface flow hands them over.
struct RecordingFlowFixture : testing::ShellFixture {
    LineRecorder recorder;
    std::unique_ptr<CaptureController> controller;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> recorderFiles;

    RecordingFlowFixture()
    {
        if (desktop::backend() == desktop::Backend::sim)
            desktop::SimDesktop::shared().reset();
        testing::seedUser(start());
        preferences->setCaptureFolder(dir.path() / "Pictures");
        controller = std::make_unique<CaptureController>(nullptr, preferences.get());
        folder = dir.path() / "work";
        std::filesystem::create_directories(folder);
    }
    ~RecordingFlowFixture() { controller->closeEverythingForTesting(); }

    SelfTest::RecordingRig rig()
    {
        SelfTest::RecordingRig rig{recorder.sinks(), controller.get(), desktop::screens::all().front(), folder, {}};
        rig.recorderOptions = [this](ScreenRecorder::Options& options) { recorderFiles.push_back(options.url); };
        return rig;
    }

    std::map<std::string, int> recordingsByExtension() const
    {
        std::map<std::string, int> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "Recordings"))
            ++found[entry.path().extension().string()];
        return found;
    }

    static bool recordingStillRuns()
    {
        QCoreApplication::processEvents();
        return desktop::SimStreamClock::shared().runningStreams() > 0;
    }

};

TEST(UiRecordingFlow, RecordsKeepsAndReadsBackEveryRecording)
{
    RecordingFlowFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::recordingFlow(f.rig());

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    for (const char* passed : {"PASS  a countdown comes first", "PASS  the pause is left out of the movie (",
             "PASS  the movie has the area's full resolution (600×400)", "PASS  a looping GIF is made from the movie (",
             "PASS  Record GIF saves a GIF (Quillmere Recording ", "PASS  recording with the computer's sound on works (1 sound track(s))",
             "PASS  pressed keys show on the overlay (", "PASS  the keys are in the recorded movie (white text 0 → ",
             "PASS  the clicks are in the recorded movie (ripple 0 → ", "PASS  Cancel throws the recording away"})
        EXPECT_TRUE(f.recorder.has(passed)) << passed << "\n" << f.recorder.all();

    // Three movies (plain, with sound, with the overlay) and the GIF; the
    // cancelled one and the one under the GIF are gone.
    EXPECT_EQ(f.recordingsByExtension(), (std::map<std::string, int>{{".gif", 1}, {".mp4", 3}}));
    for (const auto& entry : std::filesystem::directory_iterator(f.folder / "Recordings")) {
        if (entry.path().extension() != ".mp4")
            continue;
        media::MovieReader movie(entry.path());
        EXPECT_EQ(movie.width(), 600) << entry.path();
        EXPECT_EQ(movie.height(), 400) << entry.path();
        EXPECT_GT(movie.duration(), 1.0) << entry.path();
    }
    const auto gif = media::readGif(f.folder / "made.gif");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->loops, 0);
    for (const char* name : {"overlay-early.png", "overlay-late.png"})
        EXPECT_FALSE(QImage(QString::fromStdString((f.folder / name).string())).isNull()) << name;
    for (const auto& file : f.recorderFiles)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;

    EXPECT_TRUE(before.defaultsBytes == testing::readFile(before.defaultsFile));
    EXPECT_EQ(f.preferences->captureFolder(), f.dir.path() / "Pictures");
    EXPECT_FALSE(RecordingFlowFixture::recordingStillRuns());
}

using RecorderFault = std::function<void(ScreenRecorder::Options&)>;

struct BrokenRun {
    const char* what;
    // A fresh fault for each run.
    std::function<RecorderFault()> fault;
    std::vector<std::string> failures;
};

class UiRecordingFlowBroken : public ::testing::TestWithParam<BrokenRun> {};

TEST_P(UiRecordingFlowBroken, FailsItsNamedCheckAndStillPutsEverythingBack)
{
    RecordingFlowFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::RecordingRig rig = f.rig();
    rig.recorderOptions = GetParam().fault();
    SelfTest::recordingFlow(rig);

    const auto failures = f.recorder.failures();
    ASSERT_EQ(failures.size(), GetParam().failures.size()) << f.recorder.all();
    for (std::size_t i = 0; i < failures.size(); ++i)
        EXPECT_EQ(failures[i].rfind(GetParam().failures[i], 0), 0u) << f.recorder.all();
    EXPECT_TRUE(before.defaultsBytes == testing::readFile(before.defaultsFile));
    EXPECT_FALSE(RecordingFlowFixture::recordingStillRuns());
}

INSTANTIATE_TEST_SUITE_P(Faults, UiRecordingFlowBroken,
    ::testing::Values(
        BrokenRun{"StreamWithoutOwnWindows",
            [] { return [](ScreenRecorder::Options& options) { options.letThrough.clear(); }; },
            {"FAIL  the keys are in the recorded movie (white text ", "FAIL  the clicks are in the recorded movie (ripple "}},
        BrokenRun{"RecorderKeepingPauses",
            [] { return [](ScreenRecorder::Options& options) { options.keepsPausedFrames = true; }; },
            {"FAIL  the pause is left out of the movie ("}},
        // The fifth recorder is the one to cancel; a movie that cannot be
        // written never starts, and nothing thrown away proves nothing.
        BrokenRun{"CancelWithoutARecording",
            [] {
                return [made = 0](ScreenRecorder::Options& options) mutable {
                    if (++made == 5)
                        options.size = QSize(1, 1);
                };
            },
            {"FAIL  Cancel throws the recording away"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(UiRecordingFlow, AStoppedRunLeavesNoRecordingRunningAndNoMovieBehind)
{
    RecordingFlowFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::RecordingRig rig = f.rig();
    // Stopped (as by a signal) once the first recording writes frames.
    rig.sinks.wait = [](double seconds, const std::function<bool()>& until) {
        if (desktop::SimStreamClock::shared().runningStreams() > 0)
            throw SelfTest::Stopped{15};
        SelfTest::wait(seconds, until);
    };
    EXPECT_THROW(SelfTest::recordingFlow(rig), SelfTest::Stopped);

    EXPECT_FALSE(RecordingFlowFixture::recordingStillRuns());
    ASSERT_EQ(f.recorderFiles.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(f.recorderFiles[0]));
    EXPECT_TRUE(before.defaultsBytes == testing::readFile(before.defaultsFile));
    EXPECT_EQ(f.preferences->captureFolder(), f.dir.path() / "Pictures");
}

// On a real X screen the grab shows every window of ours, and the system's
// sound is the sound server's monitor when the session has one.
TEST(UiRecordingFlowLiveChild, RecordsOnARealXScreen)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    RecordingFlowFixture f;
    QElapsedTimer clock;
    clock.start();
    SelfTest::recordingFlow(f.rig());
    std::cout << "[bench] live recording flow: " << clock.elapsed() << " ms" << std::endl;

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  the keys are in the recorded movie (")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  Cancel throws the recording away")) << f.recorder.all();
    const bool heard = f.recorder.has("PASS  recording with the computer's sound on works (1 sound track(s))");
    EXPECT_NE(heard, f.recorder.has("SKIP  the system's sound in a recording: ")) << f.recorder.all();
    EXPECT_EQ(f.recordingsByExtension(), (std::map<std::string, int>{{".gif", 1}, {".mp4", 3}}));
    EXPECT_EQ(f.preferences->captureFolder(), f.dir.path() / "Pictures");
}

TEST(UiRecordingFlowLive, RecordsOnARealXScreen)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const testing::ChildRun child = testing::runLiveChild(server, "UiRecordingFlowLiveChild.*", 110000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    child.printBenchLine();
}

TEST(UiRecordingFlow, ColourCountsSampleAFixedGrid)
{
    QImage white(600, 400, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage yellow(600, 400, QImage::Format_RGB32);
    yellow.fill(QColor::fromRgbF(1, 0.8f, 0));
    QImage slate(600, 400, QImage::Format_RGB32);
    slate.fill(QColor(0x2E, 0x3A, 0x48));
    struct Case {
        const QImage& picture;
        SelfTest::Fractions rows, cols;
        bool (*test)(double, double, double);
        int count;
    };
    const Case cases[] = {
        {white, {0.68, 0.8}, {0.25, 0.75}, SelfTest::whiteText, 7 * 51},
        {yellow, {0.3, 0.7}, {0.35, 0.65}, SelfTest::yellowRipple, 21 * 31},
        {white, {0.3, 0.7}, {0.35, 0.65}, SelfTest::yellowRipple, 0},
        {yellow, {0.68, 0.8}, {0.25, 0.75}, SelfTest::whiteText, 0},
        {slate, {0, 1}, {0, 1}, SelfTest::whiteText, 0},
        // The last row and column lie just outside the picture and do not count.
        {white, {0.9, 1}, {0.9, 1}, SelfTest::whiteText, 5 * 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelfTest::countSamples(c.picture, c.rows, c.cols, c.test), c.count)
            << c.rows.from << "…" << c.rows.to << " × " << c.cols.from << "…" << c.cols.to;
}

} // namespace
} // namespace quillmere
