#include "FeedbackFixture.h"
#include "LoopbackService.h"

#include "app/feedback/FeedbackForm.h"
#include "app/feedback/FeedbackWindow.h"

#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::FeedbackFixture;
using testing::LoopbackService;
using State = FeedbackForm::State;

desktop::SimDesktop& sim()
{
    return desktop::SimDesktop::shared();
}

QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(FeedbackForm, ReplyAddressRule)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {"me@example.org", true},
        {"first.last+tag@mail.example-host.co", true},
        {"ME@EXAMPLE.ORG", true},
        {"ü@example.org", true},
        {std::string(64, 'a') + "@example.org", true},
        {std::string(65, 'a') + "@example.org", false},
        {"a..b@example.org", false},
        {".me@example.org", false},
        {"me.@example.org", false},
        {"me @example.org", false},
        {"me@exam ple.org", false},
        {"me@example.o", false},
        {"me@example.c0m", false},
        {"me@-example.org", false},
        {"me@example-.org", false},
        {"me@example", false},
        {"me@@example.org", false},
        {"<me>@example.org", false},
        {"me,you@example.org", false},
        {"me\\@example.org", false},
        {"a@" + std::string(63, 'b') + ".org", true},
        {"a@" + std::string(64, 'b') + ".org", false},
        {"a@" + std::string(62, 'b') + "." + std::string(61, 'c') + "." + std::string(61, 'd') + "."
             + std::string(61, 'e') + ".org",
         true}, // 254 in all
        {"a@" + std::string(62, 'b') + "." + std::string(62, 'c') + "." + std::string(61, 'd') + "."
             + std::string(61, 'e') + ".org",
         false}, // 255 in all
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(isValidReplyAddress(address), valid) << address;

    FeedbackFixture f;
    FeedbackForm form(f.services());
    form.setMessage("Hello");
    form.setEmail("  me@example.org \n");
    EXPECT_TRUE(form.validEmail());
    EXPECT_EQ(form.draft().replyEmail, "me@example.org");
    form.setEmail(" \t ");
    EXPECT_TRUE(form.validEmail());
    EXPECT_FALSE(form.draft().replyEmail);
    form.setEmail("me@example");
    EXPECT_FALSE(form.canSend());
}

TEST(FeedbackForm, LengthCountsUnicodeScalarsOfTheTrimmedMessage)
{
    FeedbackFixture f;
    FeedbackForm form(f.services());
    EXPECT_FALSE(form.canSend()) << "a new form has no message";
    EXPECT_TRUE(form.includeDetails());
    EXPECT_EQ(form.state(), State::editing);

    form.setMessage(" \n\t \u2028");
    EXPECT_EQ(form.length(), 0);
    EXPECT_FALSE(form.canSend());

    const QString moon = QString::fromUcs4(U"\U0001F319");
    form.setMessage("\n" + repeated(moon, 2000) + "  ");
    EXPECT_EQ(form.length(), 2000);
    EXPECT_TRUE(form.canSend());
    form.setMessage(repeated(moon, 2001));
    EXPECT_EQ(form.length(), 2001);
    EXPECT_FALSE(form.canSend());

    form.setMessage(QString::fromUtf8("e\u0301"));
    EXPECT_EQ(form.length(), 2) << "a base and a combining mark count two";

    form.setMessage("  keep inner\n\nspace ");
    EXPECT_EQ(form.draft().message, "keep inner\n\nspace");
    EXPECT_EQ(form.draft().diagnostics, FeedbackFixture::sample());
    form.setIncludeDetails(false);
    EXPECT_FALSE(form.draft().diagnostics);
}

// Sends the form to the service and waits until the attempt ends.
void sendAndWait(FeedbackForm& form, const QUrl& url)
{
    form.send(url);
    EXPECT_EQ(form.state(), State::sending);
    EXPECT_FALSE(form.canSend()) << "one delivery at a time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.state() != State::sending; }, 30000));
}

TEST(FeedbackForm, EachOutcomeSetsItsStateAndKeepsTheDraftOnFailure)
{
    FeedbackFixture f;
    struct Case {
        LoopbackService::Answer answer;
        State state;
        const char* error;
    };
    const std::vector<Case> cases{
        {{400, ""}, State::invalid, "Check your message and email, then try again."},
        {{413, ""}, State::invalid, "Check your message and email, then try again."},
        {{429, ""}, State::limited, "Too many messages. Try again next hour or use email."},
        {{500, ""}, State::failed, "Delivery couldn\u2019t be confirmed. Your draft is here. Try again or use email."},
        {{200, R"({"ok":true})"}, State::failed,
         "Delivery couldn\u2019t be confirmed. Your draft is here. Try again or use email."},
        {LoopbackService::Answer::none(), State::failed,
         "Delivery couldn\u2019t be confirmed. Your draft is here. Try again or use email."},
    };
    for (const auto& c : cases) {
        LoopbackService service;
        service.setAnswer(c.answer);
        FeedbackForm form(f.services({std::chrono::milliseconds(300), std::chrono::milliseconds(1000)}));
        form.setMessage("Draft text");
        form.setEmail("me@example.org");
        form.setExpanded(true);
        form.copyAddress();
        EXPECT_TRUE(form.copied());
        sendAndWait(form, service.url());
        EXPECT_EQ(form.state(), c.state) << c.answer.status;
        EXPECT_EQ(form.errorText(), QString::fromUtf8(c.error));
        EXPECT_EQ(form.message(), "Draft text");
        EXPECT_EQ(form.email(), "me@example.org");
        EXPECT_TRUE(form.expanded());
        EXPECT_FALSE(form.copied()) << "a delivery resets the copied mark";
        EXPECT_TRUE(form.canSend()) << "a new attempt is allowed";
    }

    FeedbackForm form(f.services());
    form.setMessage("Draft text");
    form.send(std::nullopt);
    EXPECT_EQ(form.state(), State::failed) << "no service address";
    EXPECT_EQ(form.message(), "Draft text");

    FeedbackForm empty(f.services());
    empty.send(std::nullopt);
    EXPECT_EQ(empty.state(), State::editing) << "nothing to send: nothing changes";
}

TEST(FeedbackForm, AConfirmedDeliveryEmptiesTheFieldsButKeepsTheSwitches)
{
    FeedbackFixture f;
    LoopbackService service;
    FeedbackForm form(f.services());
    form.setMessage("Thanks!");
    form.setEmail("me@example.org");
    form.setExpanded(true);
    form.setIncludeDetails(false);
    sendAndWait(form, service.url());
    EXPECT_EQ(form.state(), State::sent);
    EXPECT_EQ(form.message(), "");
    EXPECT_EQ(form.email(), "");
    EXPECT_FALSE(form.expanded());
    EXPECT_FALSE(form.includeDetails());
    EXPECT_FALSE(form.errorText());
    EXPECT_FALSE(form.canSend());
    ASSERT_EQ(service.received.size(), 1u);
    EXPECT_EQ(service.received[0].body, R"({"message":"Thanks!","reply_email":"me@example.org"})");
}

TEST(FeedbackForm, UseMailOpensTheLinkOrSaysNoMailProgram)
{
    FeedbackFixture f;
    FeedbackForm form(f.services());
    form.setMessage("Over mail");
    form.setEmail("not an address");
    form.useMail();
    EXPECT_EQ(form.state(), State::editing) << "an opened link changes nothing";
    ASSERT_EQ(sim().openedURLs.size(), 1u);
    const QUrl link = sim().openedURLs[0];
    EXPECT_EQ(link.scheme(), "mailto");
    EXPECT_EQ(QUrlQuery(link).queryItemValue("body", QUrl::FullyDecoded).section("\r\n", 0, 0), "Over mail");
    EXPECT_TRUE(QUrlQuery(link).queryItemValue("body", QUrl::FullyDecoded).contains("not an address"));

    sim().openingFails = true;
    form.useMail();
    EXPECT_EQ(form.state(), State::mailUnavailable);
    EXPECT_EQ(form.errorText(), QString::fromUtf8("Couldn\u2019t open a mail app. Copy the email address below."));
    EXPECT_EQ(form.message(), "Over mail");

    sim().openingFails = false;
    f.info.erase("QuillmereFeedbackURL");
    f.writeInfo();
    FeedbackForm noMailbox(f.services());
    noMailbox.useMail();
    EXPECT_EQ(noMailbox.state(), State::mailUnavailable);
    EXPECT_EQ(noMailbox.supportAddress(), "");
    noMailbox.copyAddress();
    EXPECT_FALSE(noMailbox.copied());
    EXPECT_EQ(sim().openedURLs.size(), 1u);
}

TEST(FeedbackForm, CopyingTheAddressPutsItOnThePasteboard)
{
    FeedbackFixture f;
    FeedbackForm form(f.services());
    EXPECT_FALSE(form.copied());
    form.copyAddress();
    EXPECT_TRUE(form.copied());
    EXPECT_EQ(sim().pasteboard().string(desktop::pasteboardType::string), "feedback@example.com");
}

TEST(FeedbackWindow, RefusesToCloseWhileSendingAndStartsOverAfterSent)
{
    FeedbackFixture f;
    LoopbackService service;
    service.setAnswer(LoopbackService::Answer::none());
    FeedbackWindow window(f.services({std::chrono::milliseconds(20000), std::chrono::milliseconds(600)}));
    EXPECT_FALSE(window.window()) << "no window before the first show";
    window.show();
    ASSERT_TRUE(window.window());
    EXPECT_TRUE(window.window()->isVisible());

    auto& form = window.model();
    form.setMessage("Keep me");
    form.send(service.url());
    EXPECT_FALSE(window.window()->close());
    EXPECT_TRUE(window.window()->isVisible()) << "closing is refused while sending";
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.state() != State::sending; }, 10000));
    EXPECT_EQ(form.state(), State::failed);

    EXPECT_TRUE(window.window()->close());
    EXPECT_FALSE(window.window()->isVisible());
    window.show();
    EXPECT_EQ(form.message(), "Keep me") << "the draft survives closing";
    EXPECT_EQ(form.state(), State::failed) << "with its error";

    service.setAnswer({});
    sendAndWait(form, service.url());
    ASSERT_EQ(form.state(), State::sent);
    window.window()->close();
    EXPECT_EQ(form.state(), State::editing);
    window.show();
    EXPECT_EQ(form.message(), "");
    EXPECT_TRUE(form.includeDetails());
}

} // namespace
} // namespace quillmere
