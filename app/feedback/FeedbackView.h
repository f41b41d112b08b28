#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quillmere {

class FeedbackForm;
class Spinner;

// The feedback window's content: the form, or the confirmation once a
// message was sent. It follows the form and writes the fields back to it;
// its width is fixed and its height follows what is shown.
class FeedbackView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 510;

    FeedbackView(FeedbackForm& form, std::function<void()> close, QWidget* parent = nullptr);

    // Redoes every text in the current interface language.
    void retranslate();

    // The controls, for the window and for tests.
    QPlainTextEdit* messageEditor() const { return message_; }
    QLineEdit* emailField() const { return email_; }
    QLabel* counter() const { return counter_; }
    QLabel* emailHint() const { return emailHint_; }
    QWidget* errorBlock() const { return errorBlock_; }
    QLabel* errorLabel() const { return errorText_; }
    QPushButton* sendButton() const { return send_; }
    QPushButton* mailButton() const { return mail_; }
    QPushButton* doneButton() const { return done_; }
    QWidget* formPage() const { return formPage_; }
    QWidget* sentPage() const { return sentPage_; }
    QLabel* detailsSummary() const { return summary_; }

private:
    QWidget* makeForm();
    QWidget* makeConfirmation();
    void refresh();
    void fitHeight();

    FeedbackForm& form_;
    std::function<void()> close_;

    QWidget* formPage_ = nullptr;
    QWidget* sentPage_ = nullptr;
    QLabel* headerIcon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* counter_ = nullptr;
    QWidget* fields_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLabel* emailHint_ = nullptr;
    QCheckBox* includeDetails_ = nullptr;
    QToolButton* detailsToggle_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* footnote_ = nullptr;
    QWidget* errorBlock_ = nullptr;
    QLabel* errorIcon_ = nullptr;
    QLabel* errorText_ = nullptr;
    QLabel* address_ = nullptr;
    QPushButton* copyAddress_ = nullptr;
    QPushButton* mail_ = nullptr;
    Spinner* spinner_ = nullptr;
    QLabel* sending_ = nullptr;
    QPushButton* send_ = nullptr;
    QLabel* sentIcon_ = nullptr;
    QLabel* sentTitle_ = nullptr;
    QLabel* sentThanks_ = nullptr;
    QPushButton* done_ = nullptr;
};

} // namespace quillmere
