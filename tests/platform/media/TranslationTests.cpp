#include "platform/media/SimTranslation.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Status = Translation::Status;

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override { sim().reset(); }
    void TearDown() override { sim().reset(); }
    static SimTranslation& sim() { return SimTranslation::shared(); }

    // Sends one batch and waits for its answer.
    static Translation::Responses translate(Translation::Session& session, std::vector<Translation::Request> requests)
    {
        std::optional<Translation::Responses> answer;
        session.translations(std::move(requests), [&](Translation::Responses responses) { answer = responses; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        return answer.value_or(std::nullopt);
    }

    static Status status(Translation& service, const std::string& from, const std::string& to)
    {
        QObject context;
        std::optional<Status> answer;
        service.status(from, to, &context, [&](Status status) { answer = status; });
        EXPECT_FALSE(answer) << "answers from the event loop, not at once";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
        return answer.value_or(Status::unsupported);
    }
};

TEST_F(TranslationTest, TheOffscreenPlatformGetsTheScriptedService)
{
    EXPECT_EQ(&Translation::shared(), &sim());
    EXPECT_TRUE(sim().offered());
}

TEST_F(TranslationTest, PairsAnswerTheStatusScriptedForThemAndTheDefaultOtherwise)
{
    sim().setStatus(Status::supported);
    sim().setStatus("en", "zh-Hans", Status::installed);
    EXPECT_EQ(status(sim(), "en", "zh-Hans"), Status::installed);
    EXPECT_EQ(status(sim(), "zh-Hans", "en"), Status::supported);
}

TEST_F(TranslationTest, ABatchAnswersEveryRequestUnderItsIdentifierInOrder)
{
    sim().setTranslator([](const std::string& from, const std::string& to, const std::string& text) {
        return std::optional<std::string>(from + ">" + to + ":" + text);
    });
    const auto session = sim().session("en", "zh-Hans");
    const auto responses = translate(*session, {{"Open", "0"}, {"Save", "3"}});
    ASSERT_TRUE(responses);
    ASSERT_EQ(responses->size(), 2u);
    EXPECT_EQ((*responses)[0].clientIdentifier, "0");
    EXPECT_EQ((*responses)[0].targetText, "en>zh-Hans:Open");
    EXPECT_EQ((*responses)[1].clientIdentifier, "3");
    EXPECT_EQ((*responses)[1].targetText, "en>zh-Hans:Save");
    ASSERT_EQ(sim().batches().size(), 1u);
    EXPECT_EQ(sim().batches()[0].size(), 2u);
}

TEST_F(TranslationTest, OneUntranslatableTextFailsTheWholeBatch)
{
    sim().setTranslator([](const std::string&, const std::string&, const std::string& text) {
        return text == "bad" ? std::nullopt : std::optional<std::string>(text);
    });
    const auto session = sim().session("en", "zh-Hans");
    EXPECT_FALSE(translate(*session, {{"fine", "0"}, {"bad", "1"}}));
}

TEST_F(TranslationTest, AHeldBatchWaitsAndAClosedSessionNeverAnswers)
{
    sim().hold();
    auto kept = sim().session("en", "zh-Hans");
    auto dropped = sim().session("en", "zh-Hans");
    int keptAnswers = 0;
    int droppedAnswers = 0;
    kept->translations({{"a", "0"}}, [&](Translation::Responses) { ++keptAnswers; });
    dropped->translations({{"b", "0"}}, [&](Translation::Responses) { ++droppedAnswers; });
    QCoreApplication::processEvents();
    EXPECT_EQ(sim().waiting(), 2);
    EXPECT_EQ(keptAnswers, 0);

    dropped.reset();
    sim().release();
    QCoreApplication::processEvents();
    EXPECT_EQ(keptAnswers, 1);
    EXPECT_EQ(droppedAnswers, 0);
}

TEST_F(TranslationTest, TheSystemWithoutAnEngineOffersNoneAndEveryAttemptFails)
{
    Translation& none = Translation::unavailable();
    EXPECT_FALSE(none.offered());
    EXPECT_EQ(status(none, "en", "zh-Hans"), Status::unsupported);
    const auto session = none.session("en", "zh-Hans");
    EXPECT_FALSE(translate(*session, {{"Open", "0"}}));
}

} // namespace
} // namespace quillmere
