#include "SuiteFixture.h"

#include "app/selftest/FeedbackSelfTest.h"
#include "platform/foundation/Bundle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::LineRecorder;

FeedbackSelfTest::Rig builtBundleRig(LineRecorder& recorder)
{
    FeedbackSelfTest::Rig rig = FeedbackSelfTest::Rig::shipped(recorder.sinks());
    rig.bundle = [] { return *Bundle::open(QUILLMERE_BUNDLE_DIR); };
    return rig;
}

TEST(FeedbackSelfTest, TheFormChecksPassOnTheBuiltBundle)
{
    LineRecorder recorder;
    FeedbackSelfTest::checks(builtBundleRig(recorder));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "PASS  Feedback defaults to diagnostics and requires a message",
                                  "PASS  Feedback validates the reply address",
                                  "PASS  Feedback includes only the message, optional address and six previewed fields",
                                  "PASS  Feedback email fallback preserves message, reply address and diagnostics",
                                  "PASS  With diagnostics off the API and email omit all device details",
                                  "PASS  Feedback counts Unicode scalars",
                                  "PASS  Feedback blocks oversized messages",
                              }));
}

TEST(FeedbackSelfTest, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(FeedbackSelfTest::Rig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a request with an extra key",
         [](FeedbackSelfTest::Rig& rig) {
             rig.request = [](const Feedback& feedback, const QUrl& url) {
                 Feedback::Request made = feedback.request(url);
                 QJsonObject body = QJsonDocument::fromJson(made.body).object();
                 body.insert("tracking", "on");
                 made.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
                 return made;
             };
         },
         {"FAIL  Feedback includes only the message, optional address and six previewed fields",
          "FAIL  With diagnostics off the API and email omit all device details"}},
        {"a bundle without a service",
         [](FeedbackSelfTest::Rig& rig) {
             rig.bundle = [] { return *Bundle::open(std::filesystem::temp_directory_path()); };
         },
         {"FAIL  Feedback has a configured API and JSON request"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineRecorder recorder;
        FeedbackSelfTest::Rig rig = builtBundleRig(recorder);
        c.breakIt(rig);
        FeedbackSelfTest::checks(rig);
        EXPECT_EQ(recorder.failures(), c.failures) << recorder.all();
    }
}

TEST(FeedbackSelfTest, ThePortIsADecimalSixteenBitNumber)
{
    const std::vector<std::pair<QString, std::optional<std::uint16_t>>> cases{
        {"8787", 8787}, {"+8787", 8787}, {"0", 0}, {"65535", 65535}, {"-0", 0},
        {"70000", std::nullopt}, {"65536", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
        {"+", std::nullopt}, {"87a", std::nullopt}, {" 87", std::nullopt}, {"0x50", std::nullopt},
        {"٣٤", std::nullopt}, {"000000080", 80},
    };
    for (const auto& [text, port] : cases)
        EXPECT_EQ(FeedbackSelfTest::parsePort(text), port) << text.toStdString();
}

TEST(FeedbackSelfTest, PicturesOfBothLanguagesAndABadPortNamed)
{
    testing::TempDir work;
    LineRecorder recorder;
    FeedbackSelfTest::pictures(builtBundleRig(recorder), work.path());
    EXPECT_TRUE(recorder.failures().empty()) << recorder.all();
    for (const char* language : {"en", "zh-Hans"})
        for (const char* state : {"empty", "filled", "sending", "success", "failed"}) {
            const auto file = work.path() / (std::string("feedback-") + language + "-" + state + ".png");
            EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull()) << file;
        }

    // A port that is not one is a failed check naming it, not a silent skip.
    LineRecorder run;
    FeedbackSelfTest::run(work.path(), run.sinks().check, {"Quillmere", "--feedback-local-port", "70000"});
    EXPECT_EQ(run.lines.back(), "FAIL  a loopback port from 0 to 65535 is given (70000)");
}

} // namespace
} // namespace quillmere
