#include "SuiteFixture.h"

#include "app/editor/AnnotationModel.h"
#include "app/selftest/RedactionSuite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quillmere {
namespace {

using testing::LineRecorder;

// Editor models for the page whose search for private details is the one given.
std::function<std::shared_ptr<AnnotationModel>(const QImage&)>
editorFinding(std::function<std::vector<Rect>(const QImage&)> privateDetails)
{
    return [privateDetails](const QImage& page) {
        AnnotationModel::Setup setup;
        setup.image = page;
        setup.scale = 2;
        setup.readers.privateDetails = privateDetails;
        return std::make_shared<AnnotationModel>(std::move(setup));
    };
}

TEST(RedactionSuite, FindsCoversAndKeepsTheOrdinaryLine)
{
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::redaction(SelfTest::RedactionRig::shipped({recorder.sinks(), work.path(), {}}));
    EXPECT_TRUE(recorder.failures().empty()) << recorder.all();
    EXPECT_TRUE(recorder.has("PASS  only the address itself is covered (")) << recorder.all();
    EXPECT_TRUE(recorder.has("PASS  the ordinary line still reads"));
    EXPECT_TRUE(recorder.has("PASS  Redact in the editor pixelates them (")) << recorder.all();
    EXPECT_EQ(recorder.lines.back(), "PASS  one undo takes the whole redaction back");
    EXPECT_FALSE(QImage(QString::fromStdString((work.path() / "redacted.png").string())).isNull());
}

TEST(RedactionSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    using Region = SelfTest::RedactionRig::Region;
    struct Case {
        const char* what;
        std::function<void(SelfTest::RedactionRig&)> breakIt;
        std::vector<std::string> prefixes;
    };
    const std::vector<Case> cases{
        {"a redactor that covers nothing",
         [](SelfTest::RedactionRig& rig) {
             rig.redact = [](const QImage& picture) { return SelfTest::RedactionRig::Redacted{picture, 0}; };
         },
         {"FAIL  after redacting the address and key no longer read ("}},
        {"a finder that also takes the ordinary line",
         [](SelfTest::RedactionRig& rig) {
             rig.find = [shipped = rig.find](const QImage& picture) {
                 std::vector<Region> regions = shipped(picture);
                 regions.push_back({SensitiveText::Kind::phone, Rect{{60, 130}, {200, 50}}});
                 return regions;
             };
         },
         {"FAIL  nothing on the ordinary line is hidden"}},
        {"an editor whose redaction finds nothing",
         [](SelfTest::RedactionRig& rig) {
             rig.makeEditor = editorFinding([](const QImage&) { return std::vector<Rect>{}; });
         },
         {"FAIL  Redact in the editor pixelates them (0)"}},
        {"an editor whose redaction never comes back",
         [](SelfTest::RedactionRig& rig) {
             rig.makeEditor = editorFinding([](const QImage&) {
                 std::this_thread::sleep_for(std::chrono::seconds(16));
                 return std::vector<Rect>{};
             });
         },
         {"FAIL  Redact in the editor pixelates them (-1)"}},
    };
    for (const Case& c : cases) {
        testing::TempDir work;
        LineRecorder recorder;
        SelfTest::RedactionRig rig = SelfTest::RedactionRig::shipped({recorder.sinks(), work.path(), {}});
        c.breakIt(rig);
        SelfTest::redaction(rig);
        const auto failures = recorder.failures();
        ASSERT_EQ(failures.size(), c.prefixes.size()) << c.what << "\n" << recorder.all();
        for (std::size_t index = 0; index < failures.size(); ++index)
            EXPECT_EQ(failures[index].rfind(c.prefixes[index], 0), 0u) << c.what << ": " << failures[index];
    }
}

} // namespace
} // namespace quillmere
