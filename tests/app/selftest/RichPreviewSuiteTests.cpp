#include "SuiteFixture.h"

#include "app/clipboard/ClipboardService.h"
#include "app/selftest/RichPreviewSuite.h"
#include "core/history/ClipStore.h"
#include "platform/foundation/RtfWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillmere {
namespace {

using testing::LineRecorder;

struct RichSuiteFixture : testing::ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    RichSuiteFixture() { testing::seedUser(start()); }

    SelfTest::RichPreviewRig rig()
    {
        SelfTest::RichPreviewRig rig = SelfTest::RichPreviewRig::shipped({recorder.sinks(), work.path(), {}});
        rig.localization = localization.get();
        rig.makeService = [this](std::unique_ptr<ClipStore> store) {
            return std::make_unique<ClipboardService>(std::move(store), *preferences);
        };
        return rig;
    }
};

TEST(RichPreviewSuite, StyledTextKeepsItsStylingAndSaysWhatItIs)
{
    RichSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::richPreview(f.rig());
    ASSERT_EQ(f.recorder.lines.size(), 2u) << f.recorder.all();
    EXPECT_EQ(f.recorder.lines[0], "PASS  styled text comes back with its bold and its colour");
    EXPECT_EQ(f.recorder.lines[1], "PASS  the preview says what it is (Styled text · 16 words · SF Pro, SF Mono)");
    EXPECT_EQ(ClipStore(f.work.path() / "RichHistory").items(ClipFilter::text, "", 10).size(), 1u);
    EXPECT_FALSE(QImage(QString::fromStdString((f.work.path() / "rich-preview.png").string())).isNull());
    EXPECT_TRUE(before.same());
}

TEST(RichPreviewSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<std::string(const styled::Document&)> encode;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"RTF losing bold",
         [](styled::Document document) {
             for (auto& paragraph : document.paragraphs)
                 for (auto& run : paragraph.runs)
                     run.style.bold = false;
             return styled::rtf(document);
         },
         {"FAIL  styled text comes back with its bold and its colour"}},
        {"no RTF at all", [](const styled::Document&) { return std::string(); }, {"FAIL  make styled text"}},
    };
    for (const Case& c : cases) {
        RichSuiteFixture f;
        SelfTest::RichPreviewRig rig = f.rig();
        rig.encodeRtf = c.encode;
        SelfTest::richPreview(rig);
        EXPECT_EQ(f.recorder.failures(), c.failures) << c.what << "\n" << f.recorder.all();
    }
}

TEST(EditionLine, ASandboxOrFlatpakCountsAsSandboxed)
{
    struct Case {
        const char* variable;
        const char* value;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{{nullptr, nullptr, "INFO  edition: website, sandboxed: false"},
                                           {"APP_SANDBOX_CONTAINER_ID", "", "INFO  edition: website, sandboxed: true"},
                                           {"FLATPAK_ID", "app.quillmere.Quillmere", "INFO  edition: website, sandboxed: true"}}) {
        ::unsetenv("APP_SANDBOX_CONTAINER_ID");
        ::unsetenv("FLATPAK_ID");
        if (c.variable)
            ::setenv(c.variable, c.value, 1);
        LineRecorder recorder;
        SelfTest::appStoreEdition(recorder.sinks());
        EXPECT_EQ(recorder.lines, std::vector<std::string>{c.line});
    }
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");
    ::unsetenv("FLATPAK_ID");
}

} // namespace
} // namespace quillmere
