#include "FeedbackFixture.h"
#include "LoopbackService.h"

#include "app/feedback/FeedbackView.h"
#include "app/feedback/FeedbackWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::FeedbackFixture;
using testing::LoopbackService;
using State = FeedbackForm::State;

TEST(FeedbackView, FollowsTheFormAndTheLanguage)
{
    FeedbackFixture f;
    FeedbackWindow window(f.services({std::chrono::milliseconds(300), std::chrono::milliseconds(1000)}));
    window.show();
    FeedbackView& view = *window.view();
    QWidget& frame = *window.window();
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("Send Feedback\u2026"));
    EXPECT_EQ(frame.width(), FeedbackView::fixedWidth);
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize()) << "not resizable";
    EXPECT_EQ(view.messageEditor()->accessibleName(), "Message");
    EXPECT_FALSE(view.sendButton()->isEnabled());

    // Typing reaches the form; the counter turns red past the limit.
    view.messageEditor()->setFocus();
    QTest::keyClicks(view.messageEditor(), "Hello");
    EXPECT_EQ(window.model().message(), "Hello");
    EXPECT_EQ(view.counter()->text(), "5 / 2000");
    EXPECT_TRUE(view.sendButton()->isEnabled());
    const QColor normal = view.counter()->palette().color(QPalette::WindowText);
    view.messageEditor()->setPlainText(QString(2001, QChar('x')));
    EXPECT_EQ(view.counter()->text(), "2001 / 2000");
    const QColor over = view.counter()->palette().color(QPalette::WindowText);
    EXPECT_NE(over, normal);
    EXPECT_GT(over.red(), 200);
    EXPECT_LT(over.green(), 60);
    EXPECT_FALSE(view.sendButton()->isEnabled());
    view.messageEditor()->setPlainText("Hello");

    // The address hint shows only for a bad address.
    EXPECT_TRUE(view.emailHint()->isHidden());
    view.emailField()->setText("me@");
    EXPECT_FALSE(view.emailHint()->isHidden());
    EXPECT_FALSE(view.sendButton()->isEnabled());
    view.emailField()->setText("me@example.org");
    EXPECT_TRUE(view.emailHint()->isHidden());

    // The error block per state, and the height follows it.
    EXPECT_TRUE(view.errorBlock()->isHidden());
    const int plainHeight = view.height();
    LoopbackService service;
    for (const auto& [status, text] : std::vector<std::pair<int, const char*>>{
             {400, "Check your message and email, then try again."},
             {429, "Too many messages. Try again next hour or use email."},
             {503, "Delivery couldn\u2019t be confirmed. Your draft is here. Try again or use email."}}) {
        service.setAnswer({status, ""});
        window.model().send(service.url());
        EXPECT_FALSE(view.sendButton()->isEnabled());
        EXPECT_FALSE(view.mailButton()->isEnabled());
        EXPECT_FALSE(view.messageEditor()->isEnabled()) << "fields are locked while sending";
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().state() != State::sending; }, 10000));
        EXPECT_FALSE(view.errorBlock()->isHidden()) << status;
        EXPECT_EQ(view.errorLabel()->text(), QString::fromUtf8(text));
        EXPECT_TRUE(view.messageEditor()->isEnabled());
        EXPECT_GT(view.height(), plainHeight) << "the content grows with the error";
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.height() == view.height(); }, 2000)) << "and the window with it";
    }

    // Sent: the confirmation alone; Done closes; the next show is empty.
    service.setAnswer({});
    window.model().send(service.url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().state() == State::sent; }, 10000));
    EXPECT_TRUE(view.formPage()->isHidden());
    EXPECT_FALSE(view.sentPage()->isHidden());
    view.doneButton()->click();
    EXPECT_FALSE(frame.isVisible());

    // A new language shows at the next show.
    f.localization->setCurrentLanguage("de");
    f.localization->postChanged();
    window.show();
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("Feedback senden \u2026"));
    EXPECT_EQ(view.sendButton()->text(), "Senden");
    EXPECT_EQ(view.messageEditor()->placeholderText(),
              QString::fromUtf8("Was ist passiert, oder was würdest du dir wünschen?"));
    EXPECT_EQ(view.messageEditor()->toPlainText(), "");
    EXPECT_FALSE(view.formPage()->isHidden());
}

} // namespace
} // namespace quillmere
