#include "FeedbackFixture.h"
#include "LoopbackService.h"

#include "app/feedback/Feedback.h"

#include <QNetworkReply>
#include <QTest>
#include <gtest/gtest.h>

#include <variant>

namespace quillmere {
namespace {

using testing::FeedbackFixture;
using testing::LoopbackService;

struct Confirmed {
    bool operator==(const Confirmed&) const = default;
};
struct Transport {
    bool operator==(const Transport&) const = default;
};
using Outcome = std::variant<Confirmed, Feedback::Failure::Kind, Transport>;

std::string describe(const Outcome& outcome)
{
    if (std::holds_alternative<Confirmed>(outcome))
        return "confirmed";
    if (std::holds_alternative<Transport>(outcome))
        return "transport error";
    return "failure " + std::to_string(static_cast<int>(std::get<Feedback::Failure::Kind>(outcome)));
}

// Delivers and waits for the outcome.
Outcome deliver(const Feedback& feedback, const QUrl& url, Feedback::Timeouts timeouts = {})
{
    std::optional<Outcome> outcome;
    feedback.send(
        url,
        [&outcome](std::exception_ptr error) {
            if (!error) {
                outcome = Confirmed{};
                return;
            }
            try {
                std::rethrow_exception(error);
            } catch (const Feedback::Failure& failure) {
                outcome = failure.kind();
            } catch (const Feedback::TransportError&) {
                outcome = Transport{};
            }
        },
        timeouts);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 30000));
    return outcome.value_or(Transport{});
}

const Feedback kMessage{"It crashed when I pressed ⌘V", "me@example.org", FeedbackFixture::sample()};

TEST(FeedbackDelivery, OnlyA201WithOkTrueConfirms)
{
    using Kind = Feedback::Failure::Kind;
    using Answer = LoopbackService::Answer;
    struct Case {
        Answer answer;
        Outcome outcome;
    };
    const std::vector<Case> cases{
        {{201, R"({"ok":true})"}, Confirmed{}},
        {{201, R"({"ok":true,"stored":true})"}, Confirmed{}},
        {{201, R"({"ok":false})"}, Kind::unavailable},
        {{201, R"({"ok":true,"id":"x"})"}, Kind::unavailable},
        {{201, ""}, Kind::unavailable},
        {{201, "{}"}, Kind::unavailable},
        {{201, "[true]"}, Kind::unavailable},
        {{201, "ok"}, Kind::unavailable},
        {{200, R"({"ok":true})"}, Kind::unavailable},
        {{202, R"({"ok":true})"}, Kind::unavailable},
        {{204, ""}, Kind::unavailable},
        {{400, R"({"error":"bad"})"}, Kind::invalid},
        {{413, ""}, Kind::invalid},
        {{429, ""}, Kind::limited},
        {{401, "", {{"WWW-Authenticate", R"(Basic realm="feedback")"}}}, Kind::unavailable},
        {{403, ""}, Kind::unavailable},
        {{404, ""}, Kind::unavailable},
        {{500, R"({"ok":true})"}, Kind::unavailable},
        {{503, ""}, Kind::unavailable},
    };
    for (const auto& c : cases) {
        LoopbackService service;
        service.setAnswer(c.answer);
        const Outcome outcome = deliver(kMessage, service.url());
        EXPECT_EQ(outcome, c.outcome) << c.answer.status << " " << c.answer.body.toStdString() << ": "
                                      << describe(outcome);
        ASSERT_EQ(service.received.size(), 1u) << c.answer.status << ": one request, no retry";
        EXPECT_FALSE(service.received[0].hasHeader("Authorization"));
    }
}

TEST(FeedbackDelivery, TheServiceReceivesOnePostOfTheJson)
{
    LoopbackService service;
    ASSERT_EQ(deliver(kMessage, service.url()), Outcome(Confirmed{}));
    ASSERT_EQ(service.received.size(), 1u);
    const auto& request = service.received[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/feedback");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.body.toStdString(), kMessage.json());
    EXPECT_FALSE(request.hasHeader("Cookie"));
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST(FeedbackDelivery, NoCookieIsKeptAndNoRedirectFollowed)
{
    LoopbackService service;
    service.setAnswer({302, "", {{"Location", service.url("/elsewhere").toEncoded()}, {"Set-Cookie", "session=abc; Path=/"}}});
    EXPECT_EQ(deliver(kMessage, service.url()), Outcome(Feedback::Failure::Kind::unavailable));
    service.setAnswer({201, R"({"ok":true})", {{"Set-Cookie", "session=def; Path=/"}}});
    EXPECT_EQ(deliver(kMessage, service.url()), Outcome(Confirmed{}));
    EXPECT_EQ(deliver(kMessage, service.url()), Outcome(Confirmed{}));

    ASSERT_EQ(service.received.size(), 3u);
    for (const auto& request : service.received) {
        EXPECT_EQ(request.path, "/api/feedback") << "the redirect target is never asked";
        EXPECT_FALSE(request.hasHeader("Cookie"));
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
}

TEST(FeedbackDelivery, NoAnswerIsATransportErrorNotAFailure)
{
    LoopbackService silent;
    silent.setAnswer(LoopbackService::Answer::none());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(deliver(kMessage, silent.url(), {std::chrono::milliseconds(300), std::chrono::milliseconds(20000)}),
              Outcome(Transport{}));
    EXPECT_LT(clock.elapsed(), 5000) << "the wait for data ends the delivery";

    clock.restart();
    EXPECT_EQ(deliver(kMessage, silent.url(), {std::chrono::milliseconds(20000), std::chrono::milliseconds(400)}),
              Outcome(Transport{}));
    EXPECT_LT(clock.elapsed(), 5000) << "the limit on the whole transfer ends it";
    EXPECT_EQ(silent.received.size(), 2u);

    // Nobody listens on a port just given back.
    QUrl closed;
    {
        LoopbackService gone;
        closed = gone.url();
    }
    EXPECT_EQ(deliver(kMessage, closed), Outcome(Transport{}));
}

} // namespace
} // namespace quillmere
