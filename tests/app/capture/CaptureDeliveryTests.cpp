#include "DeliveryFixture.h"

#include "core/capture/WatermarkGeometry.h"
#include "core/support/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace quillmere {
namespace {

using namespace testing;
namespace fs = std::filesystem;

struct HandOverCase {
    const char* name;
    bool copy, save, editor, preview, history;
    bool onPasteboard;
    std::size_t historyRows, files;
    bool edited, previewed;
    const char* toast;
};

class HandOverTest : public DeliveryTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, SendsTheCaptureWhereTheSettingsSay)
{
    const HandOverCase& c = GetParam();
    preferences.setCaptureCopy(c.copy);
    preferences.setCaptureSave(c.save);
    preferences.setCaptureOpenEditor(c.editor);
    preferences.setCapturePreview(c.preview);
    preferences.setCaptureToHistory(c.history);
    int edited = 0, previewed = 0;
    std::optional<fs::path> previewSaved;
    controller->delivery().setAnnotate([&](const QImage&, double scale, const auto& taken) {
        ++edited;
        EXPECT_EQ(scale, screen().backingScale);
        EXPECT_TRUE(taken.has_value());
    });
    controller->delivery().setShowPreview([&](const QImage& output, const auto& png, const auto&, const auto& savedURL,
                                              const auto& taken) {
        ++previewed;
        previewSaved = savedURL;
        EXPECT_EQ(output.size(), QSize(240, 120));
        EXPECT_FALSE(png.empty());
        EXPECT_EQ(taken.picture.size(), QSize(240, 120));
    });

    deliver(picture());

    const auto types = board().types();
    const bool hasPng = std::find(types.begin(), types.end(), desktop::pasteboardType::png) != types.end();
    EXPECT_EQ(hasPng, c.onPasteboard);
    if (c.onPasteboard) {
        EXPECT_TRUE(board().data(desktop::pasteboardType::tiff).has_value());
        EXPECT_TRUE(board().data(std::string(ClipRules::selfCopyType)).has_value());
        const auto png = board().data(desktop::pasteboardType::png);
        const auto decoded = image::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(png->data()), png->size()),
                                              image::PixelBudget::picture());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->at(20, 20), (Rgba{255, 255, 0, 255}));
    }
    const auto rows = history();
    EXPECT_EQ(rows.size(), c.historyRows);
    for (const ClipItem& row : rows)
        EXPECT_EQ(row.kind, ClipKind::image);
    EXPECT_EQ(saved().size(), c.files);
    EXPECT_EQ(edited, c.edited ? 1 : 0);
    EXPECT_EQ(previewed, c.previewed ? 1 : 0);
    if (c.previewed && c.save) {
        EXPECT_TRUE(previewSaved && fs::exists(*previewSaved));
    }
    EXPECT_EQ(toastText(), QString::fromUtf8(c.toast));
    EXPECT_TRUE(controller->delivery().lastDeliverySecondsForTesting().has_value());
}

INSTANTIATE_TEST_SUITE_P(Settings, HandOverTest,
    ::testing::Values(
        HandOverCase{"CopyOnly", true, false, false, false, true, true, 1, 0, false, false, ""},
        HandOverCase{"HistoryOnly", false, false, false, false, true, false, 1, 0, false, false, "Screenshot added to history"},
        HandOverCase{"SavedWithoutCopy", false, true, false, false, true, false, 1, 1, false, false, ""},
        HandOverCase{"NothingAtAll", false, false, false, false, false, false, 0, 0, false, false, ""},
        HandOverCase{"EditorBeforePreview", true, false, true, true, true, true, 1, 0, true, false, ""},
        HandOverCase{"PreviewWithSavedFile", true, true, false, true, true, true, 1, 1, false, true, ""},
        HandOverCase{"CopyWithoutHistory", true, false, false, false, false, true, 0, 0, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeliveryTest, CopyOffLeavesThePasteboardAlone)
{
    board().setString("before");
    preferences.setCaptureCopy(false);
    deliver(picture());
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "before");
    EXPECT_FALSE(board().data(desktop::pasteboardType::png));
}

TEST_F(DeliveryTest, TwoSavesInOneSecondGetTwoNamesAndLeaveNoPartialFile)
{
    const image::Bytes png = image::encodePng(Bitmap(4, 4, {1, 2, 3, 255}));
    const auto first = controller->delivery().save(png, folder.path() / "Captures");
    const auto second = controller->delivery().save(png, folder.path() / "Captures");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->filename().string().starts_with("Quillmere "));
    EXPECT_EQ(first->extension(), ".png");
    EXPECT_EQ(saved().size(), 2u) << "no hidden part file stays behind";
    std::ifstream in(*second, std::ios::binary);
    const image::Bytes back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, png);
}

TEST_F(DeliveryTest, ASaveThatCannotWriteSaysSoAndKeepsTheCaptureElsewhere)
{
    // A file where the folder should be.
    std::ofstream(folder.path() / "Captures") << "in the way";
    preferences.setCaptureSave(true);
    deliver(picture());
    EXPECT_TRUE(toastText().startsWith("Capture failed: Could not save the screenshot in “Captures”."))
        << toastText().toStdString();
    EXPECT_TRUE(board().data(desktop::pasteboardType::png)) << "the copy still happens";
    EXPECT_EQ(history().size(), 1u);
    EXPECT_FALSE(controller->delivery().save(image::encodePng(Bitmap(2, 2)), folder.path() / "Captures" / "deeper"));
}

TEST_F(DeliveryTest, APictureThatCannotBeEncodedEndsItsStepWithNothing)
{
    std::vector<std::pair<Uuid, bool>> completed;
    const Uuid step = Uuid::random();
    controller->delivery().setSteps({[&] { return std::optional(step); },
                                     [&](const Uuid& id, std::optional<image::Bytes> png) {
                                         completed.push_back({id, png.has_value()});
                                     }});
    deliver(QImage());
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], std::pair(step, false));
    EXPECT_FALSE(board().data(desktop::pasteboardType::png));
    EXPECT_TRUE(history().empty());

    deliver(picture());
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_EQ(completed[1], std::pair(step, true));
}

TEST_F(DeliveryTest, TheHistoryKeepsAWatermarkedCaptureWithoutItsWatermark)
{
    const Watermark watermark = tiledWatermark();
    alwaysWatermark(watermark);
    std::optional<CaptureTaken> previewed;
    preferences.setCapturePreview(true);
    controller->delivery().setShowPreview(
        [&](const QImage&, const auto&, const auto&, const auto&, const CaptureTaken& taken) { previewed = taken; });

    deliver(picture());

    ASSERT_TRUE(previewed && previewed->watermarked());
    const auto rows = history();
    ASSERT_EQ(rows.size(), 1u);
    std::ifstream in(clipboard->store().payloadFolder() / *rows[0].imagePath, std::ios::binary);
    const image::Bytes stored((std::istreambuf_iterator<char>(in)), {});
    const auto kept = image::decodePng(stored, image::PixelBudget::picture());
    const auto copied = board().data(desktop::pasteboardType::png);
    ASSERT_TRUE(kept && copied);
    const auto marked = image::decodePng(std::span(reinterpret_cast<const std::uint8_t*>(copied->data()), copied->size()),
                                         image::PixelBudget::picture());
    const QImage bare = picture();
    EXPECT_EQ(kept->at(120, 60), (Rgba{30, 90, 200, 255})) << "no watermark in the history";
    EXPECT_NE(*marked, *kept) << "the pasteboard has the watermark";
    EXPECT_EQ(bare.size(), QSize(kept->width, kept->height));
}

Watermark cornerMark()
{
    Watermark watermark;
    watermark.text = "Q";
    watermark.opacity = 1;
    return watermark;
}

TEST(CaptureCompose, ACornerWatermarkGoesOnTheCanvasAroundAPaddedPicture)
{
    const QImage bare = DeliveryTest::picture();
    const Backdrop backdrop = Backdrop::standard;
    const auto composed = CaptureDelivery::compose({bare, backdrop, cornerMark(), {}, bare}, 1, std::nullopt);
    ASSERT_EQ(WatermarkGeometry::resolvedPlacement(cornerMark(), true), Watermark::Placement::canvas);
    EXPECT_EQ(composed.output.size(), composed.taken.framed.size());
    EXPECT_GT(composed.output.width(), bare.width());
    EXPECT_NE(composed.output, composed.taken.framed) << "the mark lies in the margin";
    EXPECT_EQ(composed.taken.picture, bare);
    EXPECT_FALSE(composed.taken.context.pixelSize) << "the kept context is left as it was";
}

TEST(CaptureCompose, APlainBackgroundPutsTheWatermarkOnThePictureWhateverTheShadow)
{
    const QImage bare = DeliveryTest::picture();
    Backdrop plain{Backdrop::Fill::none(), 0, 0, 0.8, Backdrop::Aspect::free};
    ASSERT_TRUE(plain.isPlain());
    const auto composed = CaptureDelivery::compose({bare, plain, cornerMark(), {}, bare}, 2, std::nullopt);
    EXPECT_EQ(composed.output.size(), bare.size());
    EXPECT_NE(composed.output.convertToFormat(QImage::Format_RGBA8888), bare);
    const auto noMark = CaptureDelivery::compose({bare, std::nullopt, std::nullopt, {}, bare}, 2, std::nullopt);
    EXPECT_EQ(noMark.output, bare);
    EXPECT_EQ(noMark.taken.framed, bare);
}

class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        previous = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (previous)
            ::setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    static mode_t modeOf(const fs::path& path)
    {
        struct stat status {};
        ::lstat(path.c_str(), &status);
        return status.st_mode & 0777;
    }
    TempDir runtime;
    TempDir elsewhere;
    std::optional<std::string> previous;
    const image::Bytes png = image::encodePng(Bitmap(3, 3, {9, 9, 9, 255}));
};

TEST_F(TemporaryFileTest, WritesAPrivateFileInAPrivateFolder)
{
    const auto first = CaptureDelivery::temporaryFile(png);
    const auto second = CaptureDelivery::temporaryFile(png);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), runtime.path() / "Quillmere");
    EXPECT_EQ(modeOf(first->parent_path()), 0700u);
    EXPECT_EQ(modeOf(*first), 0600u);
    EXPECT_EQ(fs::file_size(*first), png.size());
}

TEST_F(TemporaryFileTest, RefusesAFolderSomeoneElsePrepared)
{
    fs::create_symlink(elsewhere.path(), runtime.path() / "Quillmere");
    EXPECT_FALSE(CaptureDelivery::temporaryFile(png)) << "a link in place of the folder";
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    fs::remove(runtime.path() / "Quillmere");
    fs::create_directory(runtime.path() / "Quillmere");
    fs::permissions(runtime.path() / "Quillmere", fs::perms(0755));
    EXPECT_FALSE(CaptureDelivery::temporaryFile(png)) << "a folder others may enter";
}

TEST_F(TemporaryFileTest, NeverFollowsALinkPlantedAtTheNextName)
{
    const auto first = CaptureDelivery::temporaryFile(png);
    ASSERT_TRUE(first);
    fs::remove(*first);
    const fs::path target = elsewhere.path() / "stolen.png";
    fs::create_symlink(target, *first);
    const auto second = CaptureDelivery::temporaryFile(png);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
} // namespace quillmere
