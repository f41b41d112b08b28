#include "SuiteFixture.h"

#include "app/clipboard/ClipboardService.h"
#include "app/kit/BitmapImage.h"
#include "app/selftest/HistoryPictureSuite.h"
#include "app/selftest/QrPage.h"
#include "app/selftest/SelfTestPictures.h"
#include "core/history/ClipStore.h"
#include "platform/media/CodeReader.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using testing::LineRecorder;

TEST(QrPage, CarriesTheSampleLinkAtItsPlace)
{
    const auto page = SelfTest::qrPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), QSize(600, 500));
    const auto codes = CodeReader::read(toBitmap(*page));
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].text, SelfTest::sampleLink);
    EXPECT_EQ(codes[0].url(), std::optional<std::string>(SelfTest::sampleLink));
    // The code's lower-left corner stands 150 from the left and 100 up from the bottom.
    EXPECT_NEAR(codes[0].box.x, 150, 2);
    EXPECT_NEAR(codes[0].box.y + codes[0].box.height, 400, 2);
    EXPECT_EQ(SelfTest::pixel(*page, 149, 399), (SelfTest::RGB{1, 1, 1}));
    EXPECT_EQ(SelfTest::pixel(*page, 150, 399), (SelfTest::RGB{0, 0, 0})) << "the finder pattern's corner";
}

struct HistorySuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;
    PictureReading reading = PictureReading::engines();

    HistorySuiteFixture() { testing::seedUser(start()); }

    SelfTest::HistoryPictureRig rig()
    {
        SelfTest::HistoryPictureRig rig = SelfTest::HistoryPictureRig::shipped({recorder.sinks(), work.path(), {}});
        rig.makeService = [this](std::unique_ptr<ClipStore> store) {
            auto service = std::make_unique<ClipboardService>(std::move(store), *preferences);
            service->setPictureReading(reading);
            return service;
        };
        rig.preferences = preferences.get();
        return rig;
    }
};

TEST(HistoryPictureSuite, TheCodeReachesTheHistoryItsSearchAndItsCard)
{
    HistorySuiteFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::qrInHistoryAndThumbnail(f.rig());
    ASSERT_EQ(f.recorder.lines.size(), 4u) << f.recorder.all();
    EXPECT_EQ(std::vector(f.recorder.lines.begin(), f.recorder.lines.begin() + 3),
              (std::vector<std::string>{
                  "PASS  a QR code in a copied picture is read into the history",
                  "PASS  the picture is found by what its QR code says",
                  "PASS  its card offers to open the link",
              }));
    EXPECT_TRUE(f.recorder.lines[3].starts_with("PASS  a screenshot's thumbnail offers to open its QR code (["));
    EXPECT_TRUE(f.recorder.lines[3].ends_with(", \"Open example.com\"])")) << f.recorder.lines[3];
    EXPECT_EQ(ClipStore(f.work.path() / "QRHistory").items(ClipFilter::image, "", 10).size(), 1u);
    EXPECT_EQ(ClipStore(f.work.path() / "QRThumbHistory").items(ClipFilter::image, "", 10).size(), 1u);
    EXPECT_TRUE(before.same());
}

TEST(HistoryPictureSuite, AThumbnailHistoryThatCannotBeOpenedIsAFailedCheck)
{
    HistorySuiteFixture f;
    const testing::Untouched before(f.dir.path());
    std::ofstream(f.work.path() / "QRThumbHistory") << "not a folder";
    SelfTest::qrInHistoryAndThumbnail(f.rig());
    const auto failures = f.recorder.failures();
    ASSERT_EQ(failures.size(), 1u) << f.recorder.all();
    EXPECT_TRUE(failures[0].starts_with("FAIL  open a history store: ")) << failures[0];
    EXPECT_TRUE(before.same()) << "capture settings and pasteboard put back";
}

TEST(HistoryPictureSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(HistorySuiteFixture&, SelfTest::HistoryPictureRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a code reader that finds nothing",
         [](HistorySuiteFixture& f, SelfTest::HistoryPictureRig&) {
             f.reading.readCodes = [](const Bitmap&) { return std::vector<std::string>{}; };
         },
         {"FAIL  a QR code in a copied picture is read into the history",
          "FAIL  the picture is found by what its QR code says", "FAIL  its card offers to open the link"}},
        {"a code read twice",
         [](HistorySuiteFixture& f, SelfTest::HistoryPictureRig&) {
             f.reading.readCodes = [](const Bitmap&) {
                 return std::vector<std::string>{SelfTest::sampleLink, "https://example.com/other"};
             };
         },
         {"FAIL  a QR code in a copied picture is read into the history"}},
        {"no page",
         [](HistorySuiteFixture&, SelfTest::HistoryPictureRig& rig) { rig.makePage = [] { return std::optional<QImage>(); }; },
         {"FAIL  make a QR screenshot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HistorySuiteFixture f;
        SelfTest::HistoryPictureRig rig = f.rig();
        c.breakIt(f, rig);
        SelfTest::qrInHistoryAndThumbnail(rig);
        EXPECT_EQ(f.recorder.failures(), c.failures) << f.recorder.all();
    }
}

} // namespace
} // namespace quillmere
