#include "RecordingTestSupport.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/SelectionView.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/recording/CaptureRecording.h"
#include "app/recording/RecordingFiles.h"
#include "core/capture/RectMath.h"
#include "platform/desktop/Pasteboard.h"
#include "tests/support/MovieProbe.h"

#include <QLabel>
#include <QTest>
#include <QUrl>

#include <fstream>
#include <sys/stat.h>

namespace quillmere {
namespace {

using namespace testing;
using desktop::Rect;

class CaptureRecordingTest : public SimStreamTest {
protected:
    void SetUp() override
    {
        SimStreamTest::SetUp();
        Preferences& p = Preferences::shared();
        p.setCaptureFolder(folder.path());
        p.setCaptureCopy(true);
        p.setCapturePreview(true);
        p.setCaptureSound(false);
        p.setRecordCountdown(0);
        p.setRecordFPS(30);
        p.setRecordShowClicks(false);
        p.setRecordShowKeys(false);
        p.setRecordSystemAudio(false);
        p.setRecordMicrophone(false);
        p.setLastArea(std::nullopt);
        recording.setTimers(&timers);
        recording.setShowPreview([this](const CaptureRecording::Delivered& d) { previews.push_back(d); });
    }
    void TearDown() override
    {
        if (recording.recording())
            recording.recording()->finish(false);
        run(10ms);
        if (FloatingPanel* toast = Toast::current())
            toast->orderOut();
        SimStreamTest::TearDown();
    }

    void run(std::chrono::milliseconds by)
    {
        SimStreamTest::run(timers, by);
        settle();
    }

    void dragArea(Point from, Point to)
    {
        ASSERT_TRUE(capture.session());
        SelectionView& view = *capture.session()->viewsForTesting().front();
        view.press(from, false);
        view.drag(to, false, false);
        view.release(to, false, false);
        settle();
    }

    // Records an area for a while and stops with the record action.
    void recordArea(bool gif, std::chrono::milliseconds length)
    {
        recording.record(gif);
        dragArea({100, 100}, {300, 250});
        ASSERT_TRUE(recording.recording());
        run(100ms);
        run(length);
        recording.record(!gif); // either action stops and keeps
        run(10ms);
    }

    bool waitForPreviews(std::size_t count)
    {
        return QTest::qWaitFor([&] { return previews.size() >= count; }, 60000);
    }

    std::vector<std::filesystem::path> folderFiles() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    static QString toastText()
    {
        FloatingPanel* panel = Toast::current();
        return panel ? panel->findChild<QLabel*>("message")->text() : QString();
    }

    TempDir folder;
    ManualTimers timers;
    CaptureController capture;
    CaptureRecording recording{capture, Preferences::shared()};
    std::vector<CaptureRecording::Delivered> previews;
};

TEST_F(CaptureRecordingTest, AMovieRecordingEndsInTheCaptureFolderOnThePasteboardAndInThePreview)
{
    recordArea(false, 2000ms);
    ASSERT_TRUE(waitForPreviews(1));
    const auto files = folderFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].string();
    EXPECT_TRUE(name.starts_with("Quillmere Recording ")) << name;
    EXPECT_TRUE(name.ends_with(".mp4")) << name;
    const auto& delivered = previews[0];
    EXPECT_FALSE(delivered.gif);
    EXPECT_NEAR(delivered.duration, 2.0, 0.1);
    ASSERT_TRUE(delivered.poster.has_value());
    EXPECT_EQ(delivered.poster->size(), QSize(400, 300)); // the area at the screen's scale
    EXPECT_EQ(recording.lastRecordingForTesting(), folder.path() / files[0]);
    const auto movie = probeMovie(folder.path() / files[0]);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_EQ(movie->video->width, 400);
    EXPECT_EQ(movie->video->height, 300);

    const auto items = desktop::Pasteboard::general().items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].string(desktop::pasteboardType::fileURL),
        QUrl::fromLocalFile(QString::fromStdString((folder.path() / files[0]).string())).toString(QUrl::FullyEncoded).toStdString());
    EXPECT_FALSE(items[0].data(desktop::pasteboardType::gif).has_value());
    EXPECT_EQ(Preferences::shared().lastArea()->rect, makeRect(100, 100, 200, 150));
}

TEST_F(CaptureRecordingTest, AGIFRecordingLeavesOneGIFNoMovieAndPutsTheBytesOnThePasteboard)
{
    Preferences::shared().setRecordFPS(60);
    Preferences::shared().setRecordSystemAudio(true);
    recording.record(true);
    dragArea({100, 100}, {300, 250});
    run(100ms);
    ASSERT_TRUE(recording.recording()->recorder());
    EXPECT_EQ(recording.recording()->recorder()->fps(), 30);
    EXPECT_EQ(recording.recording()->recorder()->sound(), 0);
    const auto temporaryMovie = recording.recording()->recorder()->url();
    run(1500ms);
    recording.record(true);
    run(10ms);
    ASSERT_TRUE(waitForPreviews(1));
    const auto files = folderFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].string().ends_with(".gif")) << files[0];
    EXPECT_TRUE(previews[0].gif);
    EXPECT_FALSE(std::filesystem::exists(temporaryMovie));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(temporaryMovie).replace_extension(".gif")));
    const auto items = desktop::Pasteboard::general().items();
    ASSERT_EQ(items.size(), 1u);
    const auto bytes = items[0].data(desktop::pasteboardType::gif);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith("GIF89a"));
}

TEST_F(CaptureRecordingTest, AMovieWithBothSoundOptionsRecordsBothAndTheOverlayWhenAskedFor)
{
    Preferences::shared().setRecordSystemAudio(true);
    Preferences::shared().setRecordMicrophone(true);
    Preferences::shared().setRecordShowKeys(true);
    recording.record(false);
    dragArea({100, 100}, {300, 250});
    ASSERT_TRUE(recording.recording());
    ASSERT_TRUE(recording.recording()->overlay());
    EXPECT_EQ(recording.recording()->overlay()->options(), (RecordingOverlay::Options{false, true}));
    run(100ms);
    ASSERT_TRUE(recording.recording()->recorder());
    EXPECT_EQ(recording.recording()->recorder()->sound(), ScreenRecorder::Sound::systemAudio | ScreenRecorder::Sound::microphone);
    recording.recording()->finish(false);
    run(10ms);
    EXPECT_FALSE(recording.recording());
}

TEST_F(CaptureRecordingTest, WithoutPreviewOrCopyAToastNamesTheFolderAndThePasteboardIsUntouched)
{
    Preferences::shared().setCapturePreview(false);
    Preferences::shared().setCaptureCopy(false);
    desktop::Pasteboard::general().setString("before");
    recordArea(false, 1000ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recording.lastRecordingForTesting().has_value(); }, 60000));
    EXPECT_TRUE(previews.empty());
    EXPECT_EQ(toastText(), QString("Recording saved to %1").arg(QString::fromStdString(folder.path().filename().string())));
    EXPECT_EQ(desktop::Pasteboard::general().string(desktop::pasteboardType::string), "before");
}

TEST_F(CaptureRecordingTest, TheRecordActionDuringTheCountdownCancelsWithoutAFile)
{
    Preferences::shared().setRecordCountdown(3);
    recording.record(false);
    dragArea({100, 100}, {300, 250});
    run(1000ms);
    recording.record(false);
    EXPECT_FALSE(recording.recording());
    run(5000ms);
    EXPECT_TRUE(folderFiles().empty());
    EXPECT_TRUE(previews.empty());
}

TEST_F(CaptureRecordingTest, ClosingEverythingEndsARunningRecordingWithoutKeepingIt)
{
    recording.record(false);
    dragArea({100, 100}, {300, 250});
    ASSERT_TRUE(recording.recording());
    run(100ms);
    run(1500ms);
    ASSERT_TRUE(recording.recording()->recorder());
    const std::filesystem::path movie = recording.recording()->recorder()->url();
    ASSERT_TRUE(std::filesystem::exists(movie)) << "the movie is being written";

    capture.closeEverythingForTesting();
    run(10ms);
    EXPECT_FALSE(recording.recording());
    run(2000ms);
    EXPECT_FALSE(std::filesystem::exists(movie));
    EXPECT_TRUE(folderFiles().empty());
    EXPECT_TRUE(previews.empty());

    // A recording that has gone leaves nothing behind for the controller to call.
    CaptureController alone;
    std::make_unique<CaptureRecording>(alone, Preferences::shared()).reset();
    alone.closeEverythingForTesting();
}

TEST_F(CaptureRecordingTest, ACancelledSelectionStartsNothing)
{
    recording.record(false);
    ASSERT_TRUE(capture.session());
    capture.session()->finish(Selection::cancelled());
    settle();
    EXPECT_FALSE(recording.recording());
    EXPECT_FALSE(capture.busy());
}

TEST_F(CaptureRecordingTest, TwoRecordingsInOneSecondGetDistinctNamesAndMakeGIFAddsOneBeside)
{
    recordArea(false, 500ms);
    recordArea(false, 500ms);
    ASSERT_TRUE(waitForPreviews(2));
    auto files = folderFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);

    const auto movie = previews[0].file;
    recording.makeGIF(movie, previews[0].screen);
    ASSERT_TRUE(waitForPreviews(3));
    EXPECT_TRUE(previews[2].gif);
    EXPECT_EQ(previews[2].file.parent_path(), movie.parent_path());
    EXPECT_EQ(previews[2].file.stem(), movie.stem());
    EXPECT_TRUE(std::filesystem::exists(movie));
    EXPECT_NEAR(previews[2].duration, 0.5, 0.1);
    EXPECT_EQ(folderFiles().size(), 3u);
}

TEST(RecordingFiles, AForeignOrOpenTemporaryFolderIsNeverUsed)
{
    TempDir temporary;
    ScopedEnv tmp("TMPDIR", temporary.path().c_str());
    // Someone else's link where our folder would be.
    std::filesystem::create_directory(temporary.path() / "elsewhere");
    std::filesystem::create_directory_symlink(temporary.path() / "elsewhere", temporary.path() / "Quillmere");
    const auto folder = RecordingFiles::privateFolder();
    EXPECT_EQ(folder, temporary.path() / ("Quillmere-" + std::to_string(::getuid())));
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A folder others may enter is refused too.
    ::chmod(folder.c_str(), 0755);
    EXPECT_THROW(RecordingFiles::privateFolder(), std::exception);

}

TEST(RecordingFiles, NamesAreNewEveryTimeAndTheRecordingNameCarriesTheDate)
{
    TempDir temporary;
    ScopedEnv tmp("TMPDIR", temporary.path().c_str());
    const auto first = RecordingFiles::recordingURL();
    const auto second = RecordingFiles::recordingURL();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), temporary.path() / "Quillmere");
    EXPECT_TRUE(first.filename().string().starts_with("Recording-"));
    EXPECT_EQ(first.extension(), ".mp4");
    EXPECT_EQ(first.filename().string().size(), std::string("Recording-").size() + 36 + 4);
    // 7 March 2025, 14:05:09 UTC.
    EXPECT_EQ(RecordingFiles::recordingName(1741356309, "UTC", "mp4"), "Quillmere Recording 2025-03-07 at 14.05.09.mp4");
}

TEST(RecordingFiles, MovingNeverReplacesAFile)
{
    TempDir from;
    TempDir to;
    std::ofstream(from.path() / "a.mp4") << "new";
    std::ofstream(to.path() / "Movie.mp4") << "old";
    const auto moved = RecordingFiles::moveInto(from.path() / "a.mp4", to.path(), "Movie.mp4");
    EXPECT_EQ(moved, to.path() / "Movie 2.mp4");
    EXPECT_FALSE(std::filesystem::exists(from.path() / "a.mp4"));
    std::ifstream old(to.path() / "Movie.mp4");
    std::string text;
    old >> text;
    EXPECT_EQ(text, "old");
    EXPECT_THROW(RecordingFiles::moveInto(from.path() / "missing.mp4", to.path(), "Movie.mp4"), std::exception);
}

} // namespace
} // namespace quillmere
