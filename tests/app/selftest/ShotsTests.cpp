#include "SuiteFixture.h"

#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "app/selftest/MarketingShots.h"
#include "app/selftest/ShotsPlan.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QImageWriter>
#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using SelfTest::ShotsPlan::OwnWindow;
using testing::LineRecorder;

std::set<std::string> made(const QStringList& arguments)
{
    const auto filter = SelfTest::ShotsPlan::pictureFilter(arguments);
    std::set<std::string> numbers;
    for (const char* number : {"02", "03", "04", "05", "06", "07"})
        if (SelfTest::ShotsPlan::wanted(filter, number))
            numbers.insert(number);
    return numbers;
}

TEST(ShotsPlan, OnlyNamesThePicturesToMake)
{
    const std::set<std::string> every{"02", "03", "04", "05", "06", "07"};
    struct Case {
        QStringList arguments;
        std::set<std::string> pictures;
    };
    for (const Case& c : std::vector<Case>{
             {{"Quillmere", "--shots", "out"}, every},
             {{"Quillmere", "--shots", "out", "--only", "05"}, {"05"}},
             {{"Quillmere", "--only", "03,,07", "--shots", "out"}, {"03", "07"}},
             {{"Quillmere", "--shots", "out", "--only", " 03"}, {}},
             {{"Quillmere", "--shots", "out", "--only", "03,08,x"}, {"03"}},
             {{"Quillmere", "--shots", "out", "--only", "02", "--only", "07"}, {"02"}},
             // A last "--only" has no list: no filter.
             {{"Quillmere", "--shots", "out", "--only"}, every},
         })
        EXPECT_EQ(made(c.arguments), c.pictures) << c.arguments.join(' ').toStdString();
}

TEST(ShotsPlan, ScrolledViewsStopAtTheLastWholeStep)
{
    using SelfTest::ShotsPlan::scrollOffsets;
    EXPECT_EQ(scrollOffsets(940 + 360 * 3, 940), (std::vector<int>{0, 360, 720, 1080})) << "ends exactly at the bottom";
    EXPECT_EQ(scrollOffsets(940 + 360 * 3 + 359, 940), (std::vector<int>{0, 360, 720, 1080})) << "a taller page";
    EXPECT_EQ(scrollOffsets(940, 940), (std::vector<int>{0}));
    EXPECT_TRUE(scrollOffsets(939, 940).empty()) << "under one view there is nothing to cut";
    EXPECT_TRUE(scrollOffsets(0, 940).empty());
}

TEST(ShotsPlan, TheOwnAreaSurroundsTheAppsWindowsOnTheScreen)
{
    const desktop::Rect screen{{0, 0}, {1440, 900}};
    const desktop::Rect visible{{0, 0}, {1440, 876}};
    const auto window = [](double x, double y, double w, double h) { return desktop::Rect{{x, y}, {w, h}}; };
    struct Case {
        const char* what;
        std::vector<OwnWindow> windows;
        desktop::Rect area;
    };
    for (const Case& c : std::vector<Case>{
             {"no window", {}, visible},
             {"one window, grown 40 pt", {{window(100, 100, 200, 100)}}, window(60, 60, 280, 180)},
             {"two windows, cut to the screen",
              {{window(10, 10, 100, 100)}, {window(1300, 700, 100, 150)}},
              window(0, 0, 1440, 890)},
             {"rounded outwards", {{window(100.5, 100.25, 10, 10)}}, window(60, 60, 91, 91)},
             {"status items left out",
              {{window(1000, 876, 30, 24), true, true}, {window(100, 100, 200, 100)}},
              window(60, 60, 280, 180)},
             {"windows about as tall as the screen left out", {{window(0, 0, 800, 860)}}, visible},
             {"hidden windows left out", {{window(100, 100, 200, 100), false}}, visible},
             {"windows on another screen left out", {{window(1500, 100, 200, 100)}}, visible},
         })
        EXPECT_EQ(SelfTest::ShotsPlan::ownArea(c.windows, screen, visible), c.area) << c.what;
}

void writePage(const fs::path& file, int width, int height)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(QImageWriter(QString::fromStdString(file.string()), "png").write(page));
}

// Five small pages in a language's folder.
void writePages(const fs::path& folder)
{
    fs::create_directories(folder);
    for (const char* name : SelfTest::ShotsPlan::pageNames)
        writePage(folder / (std::string(name) + ".png"), 1600, 1000);
}

TEST(ShotsPlan, PagesAreReadWholeAndWithinThePixelBudget)
{
    testing::TempDir dir;
    const fs::path folder = dir.path() / "en-US";
    writePages(folder);
    const auto pages = SelfTest::ShotsPlan::readPages(folder);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->longPage.size(), QSize(1600, 1000));

    EXPECT_FALSE(SelfTest::ShotsPlan::readPages(folder, 1600 * 1000 - 1)) << "over the budget";
    std::ofstream(folder / "doc.png") << "not a picture";
    EXPECT_FALSE(SelfTest::ShotsPlan::readPages(folder));
    fs::remove(folder / "doc.png");
    EXPECT_FALSE(SelfTest::ShotsPlan::readPages(folder));
}

// A user with German, the capture editor on, a colour chosen in the editor
// and something copied; the run is staged on pages of one language.
struct ShotsFixture : testing::ShellFixture {
    testing::TempDir out;
    testing::TempDir scratch;
    LineRecorder recorder;

    ShotsFixture()
    {
        desktop::SimDesktop::shared().reset();
        Preferences& shared = Preferences::shared();
        testing::seedUser(shared);
        shared.setLanguage(QStringLiteral("de"));
        shared.setCaptureOpenEditor(true);
        shared.setEditorColor(4);
        writePages(out.path() / "content" / "en-US");
    }

    SelfTest::MarketingShotsRig rig(const QString& only)
    {
        auto rig = SelfTest::MarketingShotsRig::shipped(recorder.sinks(), {"Quillmere", "--only", only});
        return rig;
    }
};

TEST(MarketingShots, ABrokenGrabOrWriteFailsItsPictureAndTheUserIsPutBack)
{
    ShotsFixture f;
    Preferences& shared = Preferences::shared();
    const testing::Untouched before(shared.defaults().filePath().parent_path());

    auto silent = f.rig("02");
    silent.adjustStaging = [](SelfTest::Shots::Parts& parts) {
        parts.grabWindow = [](std::uint32_t, std::function<void(std::optional<QImage>)>) {};
    };
    SelfTest::runMarketingShots(silent, f.out.path(), f.scratch.path());
    EXPECT_EQ(f.recorder.failures(),
              (std::vector<std::string>{"FAIL  en-US/02.png", "FAIL  zh-Hans: pages to open (run content first)",
                                        "FAIL  ja: pages to open (run content first)",
                                        "FAIL  de-DE: pages to open (run content first)"}))
        << f.recorder.all();
    EXPECT_TRUE(fs::exists(f.out.path() / "en-US"));
    EXPECT_FALSE(fs::exists(f.out.path() / "ja")) << "no folder for a language without pages";

    f.recorder.lines.clear();
    auto unwritable = f.rig("04");
    unwritable.write = [](const fs::path&, const QByteArray&) { return false; };
    SelfTest::runMarketingShots(unwritable, f.out.path(), f.scratch.path());
    EXPECT_TRUE(f.recorder.has("FAIL  en-US/04.png")) << f.recorder.all();
    EXPECT_FALSE(f.recorder.has("PASS  en-US/04.png"));

    f.recorder.lines.clear();
    SelfTest::runMarketingShots(f.rig("02"), f.out.path(), f.scratch.path());
    EXPECT_TRUE(f.recorder.has("PASS  en-US/02.png ")) << f.recorder.all();
    EXPECT_TRUE(fs::exists(f.out.path() / "en-US" / "02.png"));

    EXPECT_EQ(shared.language(), "de");
    EXPECT_TRUE(shared.captureOpenEditor());
    EXPECT_EQ(shared.editorColor(), 4) << "the red marks leave the remembered colour alone";
    EXPECT_TRUE(before.same()) << "settings file and pasteboard as they were";
}

TEST(MarketingShots, HidingDetailsHasFifteenSecondsAndNeedsMoreThanTwoMarks)
{
    struct Case {
        const char* what;
        // Answers the redaction, or keeps the answer back when it returns false.
        std::function<bool(std::function<void(int)>&)> answer;
        std::string line;
    };
    const std::vector<Case> cases{
        {"three marks at once", [](auto& done) { return done(3), true; }, "PASS  the page's private details are found (3)"},
        {"two marks", [](auto& done) { return done(2), true; }, "FAIL  the page's private details are found (2)"},
        {"no answer within the limit", [](auto&) { return false; }, "FAIL  the page's private details are found (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShotsFixture f;
        auto rig = f.rig("03");
        std::function<void(int)> late;
        rig.adjustStaging = [&](SelfTest::Shots::Parts& parts) {
            parts.redact = [&](AnnotationModel&, std::function<void(int)> done) {
                if (!c.answer(done))
                    late = std::move(done);
            };
        };
        // The limit's wait, asked for and then cut short: the answer is kept back past it.
        std::vector<double> limits;
        rig.sinks.wait = [&limits](double seconds, const std::function<bool()>& until) {
            if (seconds >= SelfTest::Shots::redactionSeconds)
                limits.push_back(seconds);
            SelfTest::wait(std::min(seconds, 2.0), until);
        };
        SelfTest::runMarketingShots(rig, f.out.path(), f.scratch.path());
        if (late)
            late(5);
        EXPECT_EQ(f.recorder.starting("PASS  the page's").size() + f.recorder.starting("FAIL  the page's").size(), 1u)
            << f.recorder.all();
        EXPECT_TRUE(f.recorder.has(c.line)) << f.recorder.all();
        if (late) {
            EXPECT_EQ(limits, std::vector<double>{15});
        }
    }
}

TEST(MarketingShots, WithoutScreenRecordingNothingIsTouched)
{
    ShotsFixture f;
    const testing::Untouched before(Preferences::shared().defaults().filePath().parent_path());
    auto rig = f.rig("02");
    rig.mayRecordScreen = [] { return false; };
    SelfTest::runMarketingShots(rig, f.out.path(), f.scratch.path());
    EXPECT_EQ(f.recorder.lines, (std::vector<std::string>{"FAIL  shots need screen recording permission"}));
    EXPECT_FALSE(fs::exists(f.out.path() / "en-US"));
    EXPECT_TRUE(before.same());
}

TEST(MarketingShots, ALongPageShorterThanOneViewIsNotScrolled)
{
    ShotsFixture f;
    const testing::Untouched before(Preferences::shared().defaults().filePath().parent_path());
    writePage(f.out.path() / "content" / "en-US" / "long.png", 1280, 939);
    SelfTest::runMarketingShots(f.rig("05"), f.out.path(), f.scratch.path());
    const std::vector<std::string> failures = f.recorder.failures();
    EXPECT_EQ(std::vector<std::string>(failures.begin(), failures.begin() + 3),
              (std::vector<std::string>{"FAIL  the long page is stitched (0×0)", "FAIL  en-US/05.png",
                                        "FAIL  en-US/05-result.png"}))
        << f.recorder.all();
    EXPECT_TRUE(before.same()) << "no capture reached the pasteboard";
}

} // namespace
} // namespace quillmere
