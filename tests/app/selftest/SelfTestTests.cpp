#include "app/selftest/SelfTest.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using Mode = SelfTest::Request::Mode;

fs::path here(const char* relative)
{
    return (fs::current_path() / relative).lexically_normal();
}

TEST(SelfTestArguments, ChooseTheModeAndTheBaseFolder)
{
    struct Case {
        QStringList arguments;
        std::optional<Mode> mode; // none: no self-test at all
        std::optional<fs::path> base;
        std::optional<fs::path> output;
    };
    const std::vector<Case> cases{
        {{"Quillmere"}, std::nullopt, {}, {}},
        {{"Quillmere", "--ui", "/tmp/x"}, std::nullopt, {}, {}},
        {{"Quillmere", "--self-test"}, Mode::full, {}, {}},
        {{"Quillmere", "--self-test", "/tmp/base"}, Mode::full, fs::path("/tmp/base"), {}},
        {{"Quillmere", "--self-test", "rel/base"}, Mode::full, here("rel/base"), {}},
        // What follows the switch is the base folder, even another switch.
        {{"Quillmere", "--self-test", "--ui"}, Mode::full, here("--ui"), {}},
        {{"Quillmere", "--self-test", "/b", "--feedback-only", "--shots", "/out"}, Mode::feedback, fs::path("/b"), {}},
        {{"Quillmere", "--self-test", "/b", "--watermark-shots"}, Mode::full, fs::path("/b"), {}},
        // A switch that takes a value takes the next argument, whatever it is.
        {{"Quillmere", "--self-test", "/b", "--watermark-shots", "--shots", "/out"}, Mode::watermarkShots, fs::path("/b"), here("--shots")},
        {{"Quillmere", "--self-test", "/b", "--shots", "/out", "--watermark-shots", "/wm"}, Mode::watermarkShots, fs::path("/b"), fs::path("/wm")},
        {{"Quillmere", "--self-test", "/b", "--shots", "/out"}, Mode::shots, fs::path("/b"), fs::path("/out")},
        {{"Quillmere", "--self-test", "/b", "--shots"}, Mode::full, fs::path("/b"), {}},
        {{"Quillmere", "--self-test", "/b", "--Shots", "/out"}, Mode::full, fs::path("/b"), {}},
        {{"Quillmere", "--shots", "/out", "--self-test"}, Mode::shots, {}, fs::path("/out")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto request = SelfTest::parse(c.arguments);
        EXPECT_EQ(SelfTest::isRequested(c.arguments), c.mode.has_value());
        ASSERT_EQ(request.has_value(), c.mode.has_value());
        if (!request)
            continue;
        EXPECT_EQ(request->mode, *c.mode);
        EXPECT_EQ(request->base, c.base);
        EXPECT_EQ(request->output, c.output);
    }
}

TEST(SelfTestArguments, ShotsOnlyNeedsAFolderAfterTheSwitch)
{
    testing::TempDir work;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(SelfTest::shotsOnly({"Quillmere", "--self-test", "--shots"}, work.path()));
    const QString out = QString::fromStdString((work.path() / "out").string());
    EXPECT_TRUE(SelfTest::shotsOnly({"Quillmere", "--self-test", "--shots", out}, work.path()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "FAIL  en-US: pages to open (run content first)\n"
                                                         "FAIL  zh-Hans: pages to open (run content first)\n"
                                                         "FAIL  ja: pages to open (run content first)\n"
                                                         "FAIL  de-DE: pages to open (run content first)\n");
}

TEST(SelfTestLines, ChecksAreCountedAndTheSummarySaysHowMany)
{
    const int before = SelfTest::failures();
    ::testing::internal::CaptureStdout();
    SelfTest::check(true, "the picture has 1200 × 700 pixels (1200 × 700)");
    SelfTest::check(false, "first");
    SelfTest::skip("UI flow", "no screen recording permission");
    SelfTest::info("edition: website, sandboxed: false");
    SelfTest::check(false, "second");
    SelfTest::check(false, "third");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
        "PASS  the picture has 1200 × 700 pixels (1200 × 700)\n"
        "FAIL  first\n"
        "SKIP  UI flow: no screen recording permission\n"
        "INFO  edition: website, sandboxed: false\n"
        "FAIL  second\n"
        "FAIL  third\n");
    EXPECT_EQ(SelfTest::failures() - before, 3);

    EXPECT_EQ(SelfTest::summary(0), "ALL CHECKS PASSED");
    EXPECT_EQ(SelfTest::exitStatus(0), 0);
    EXPECT_EQ(SelfTest::summary(3), "3 CHECK(S) FAILED");
    EXPECT_EQ(SelfTest::exitStatus(3), 1);
    EXPECT_EQ(SelfTest::summary(12), "12 CHECK(S) FAILED");
}

TEST(SelfTestWait, ZeroNeverAsksTheCondition)
{
    int asked = 0;
    SelfTest::wait(0, [&asked] { return ++asked > 0; });
    SelfTest::wait(-1, [&asked] { return ++asked > 0; });
    EXPECT_EQ(asked, 0);
}

TEST(SelfTestWait, ItLetsEventsFlowAndEndsSoonAfterTheConditionHolds)
{
    bool done = false;
    int asked = 0;
    QTimer::singleShot(200, [&done] { done = true; });
    QElapsedTimer clock;
    clock.start();
    SelfTest::wait(5, [&] {
        ++asked;
        return done;
    });
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_LT(clock.elapsed(), 400) << "within about a slice of the condition";
    EXPECT_LE(asked, 7) << "asked once per slice, not in a spin";

    clock.restart();
    SelfTest::wait(0.3);
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_LT(clock.elapsed(), 450);
}

TEST(SelfTestFolder, TheWorkFolderIsFreshAndNeverFollowsALink)
{
    testing::TempDir base;
    const fs::path work = base.path() / "quillmere-self-test";
    fs::create_directories(work / "old");
    std::ofstream(work / "old" / "left.png") << "from the last run";
    EXPECT_EQ(SelfTest::makeWorkFolder(base.path()), work);
    EXPECT_TRUE(fs::is_directory(work));
    EXPECT_TRUE(fs::is_empty(work));

    // A link planted at the work folder's name goes; what it points to stays.
    testing::TempDir elsewhere;
    std::ofstream(elsewhere.path() / "keep.txt") << "mine";
    fs::remove_all(work);
    fs::create_directory_symlink(elsewhere.path(), work);
    SelfTest::makeWorkFolder(base.path());
    EXPECT_FALSE(fs::is_symlink(work));
    EXPECT_TRUE(fs::is_directory(work));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.txt"));
}

TEST(SelfTestFolder, WithoutABaseItIsPrivate)
{
    testing::TempDir temporary;
    testing::ScopedEnv tmpdir("TMPDIR", temporary.path().c_str());
    const fs::path first = SelfTest::makeWorkFolder(std::nullopt);
    const fs::path second = SelfTest::makeWorkFolder(std::nullopt);
    EXPECT_EQ(first.filename(), "quillmere-self-test");
    EXPECT_EQ(first.parent_path().parent_path(), temporary.path());
    EXPECT_NE(first.parent_path(), second.parent_path()) << "a fresh folder every run";
    struct stat info {};
    ASSERT_EQ(::stat(first.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_directory(first));
}

} // namespace
} // namespace quillmere
