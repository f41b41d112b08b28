#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CapturePreview.h"
#include "app/capture/CapturePreviews.h"
#include "app/capture/PreviewView.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "app/recording/CaptureRecording.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "tests/support/TestEnvironment.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using desktop::SimDesktop;

class RecordingThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override { SimDesktop::shared().reset(); }
    void TearDown() override
    {
        capture.previews().dismissAll();
        if (FloatingPanel* toast = Toast::current())
            toast->orderOut();
    }

    CaptureRecording::Delivered delivered(bool gif)
    {
        const std::filesystem::path file = folder.path() / (gif ? "Quillmere Recording.gif" : "Quillmere Recording.mp4");
        std::ofstream(file) << "movie";
        return {file, std::nullopt, 64.4, gif, desktop::screens::all().front()};
    }

    static std::vector<QString> rowTitles(CapturePreview& preview)
    {
        std::vector<QString> titles;
        for (PreviewButtonView* button : preview.view().rowButtons())
            titles.push_back(button->button().title);
        return titles;
    }

    testing::TempDir folder;
    CaptureController capture;
    CaptureRecording recording{capture, Preferences::shared()};
};

TEST_F(RecordingThumbnailTest, AMovieOffersAGifAndItsButtonsActOnTheFile)
{
    const auto movie = delivered(false);
    recording.showThumbnail(movie);
    ASSERT_EQ(capture.previews().previews().size(), 1u);
    CapturePreview& preview = *capture.previews().previews().back();
    EXPECT_EQ(rowTitles(preview), (std::vector<QString>{"Copy", "Show", "Open", "Make GIF"}));
    EXPECT_EQ(capture.previews().quickTitlesForTesting(), std::vector<QString>{"Share…"});
    EXPECT_EQ(preview.panel().size(), QSize(200, 120)) << "the film symbol at 160 × 120 pt";
    EXPECT_TRUE(preview.view().badgeShown());

    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(movie.file.string()));
    preview.view().rowButtons()[1]->click(); // Show
    ASSERT_EQ(SimDesktop::shared().revealedFiles.size(), 1u);
    EXPECT_EQ(SimDesktop::shared().revealedFiles.front(), std::vector<QUrl>{url});
    EXPECT_TRUE(capture.previews().previews().empty());

    recording.showThumbnail(movie);
    capture.previews().previews().back()->view().rowButtons()[0]->click(); // Copy
    EXPECT_EQ(desktop::Pasteboard::general().string(desktop::pasteboardType::fileURL),
              url.toString(QUrl::FullyEncoded).toStdString());
    EXPECT_TRUE(capture.previews().previews().empty());
}

TEST_F(RecordingThumbnailTest, AGifHasNoMakeGifButtonAndOpenOpensTheFile)
{
    const auto gif = delivered(true);
    recording.showThumbnail(gif);
    CapturePreview& preview = *capture.previews().previews().back();
    EXPECT_EQ(rowTitles(preview), (std::vector<QString>{"Copy", "Show", "Open"}));
    preview.view().rowButtons()[2]->click(); // Open
    ASSERT_EQ(SimDesktop::shared().openedURLs.size(), 1u);
    EXPECT_TRUE(SimDesktop::shared().openedURLs.front().isLocalFile());
}

} // namespace
} // namespace quillmere
