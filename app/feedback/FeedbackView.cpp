#include "app/feedback/FeedbackView.h"

#include "app/base/L.h"
#include "app/feedback/FeedbackBox.h"
#include "app/feedback/FeedbackForm.h"
#include "app/kit/Spinner.h"
#include "platform/desktop/SymbolImages.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

const QColor red(215, 0, 21);
const QColor orange(224, 118, 0);
const QColor green(40, 167, 69);
constexpr int largeControlHeight = 30;

QFont scaled(QFont font, double factor, QFont::Weight weight = QFont::Normal)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// The secondary text colour of the window's palette.
void makeSecondary(QWidget* widget)
{
    setTextColor(widget, widget->palette().color(QPalette::PlaceholderText));
}

QLabel* wrappedLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* linkButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    setTextColor(button, button->palette().color(QPalette::Link));
    return button;
}

} // namespace

FeedbackView::FeedbackView(FeedbackForm& form, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , form_(form)
    , close_(std::move(close))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(22, 22, 22, 22);
    root->setSpacing(16);
    formPage_ = makeForm();
    sentPage_ = makeConfirmation();
    root->addWidget(formPage_);
    root->addWidget(sentPage_);

    connect(&form_, &FeedbackForm::changed, this, &FeedbackView::refresh);
    retranslate();
}

QWidget* FeedbackView::makeForm()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    // Header: symbol, title, counter.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    headerIcon_ = new QLabel(page);
    title_ = new QLabel(page);
    title_->setFont(scaled(font(), 1.35, QFont::Bold));
    counter_ = new QLabel(page);
    header->addWidget(headerIcon_);
    header->addWidget(title_);
    header->addStretch(1);
    header->addWidget(counter_);
    layout->addLayout(header);

    // Fields.
    fields_ = new QWidget(page);
    auto* fields = new QVBoxLayout(fields_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);

    auto* messageBox = new FeedbackBox(fields_);
    auto* messageLayout = new QVBoxLayout(messageBox);
    messageLayout->setContentsMargins(8, 8, 8, 8);
    message_ = new QPlainTextEdit(messageBox);
    message_->setFrameShape(QFrame::NoFrame);
    message_->setFixedHeight(120);
    message_->viewport()->setAutoFillBackground(false);
    message_->setTabChangesFocus(true);
    messageLayout->addWidget(message_);
    fields->addWidget(messageBox);
    connect(message_, &QPlainTextEdit::textChanged, this, [this] { form_.setMessage(message_->toPlainText()); });

    email_ = new QLineEdit(fields_);
    email_->setMinimumHeight(largeControlHeight);
    email_->setClearButtonEnabled(false);
    fields->addWidget(email_);
    connect(email_, &QLineEdit::textChanged, this, [this](const QString& text) { form_.setEmail(text); });

    emailHint_ = wrappedLabel(fields_);
    emailHint_->setFont(scaled(font(), 0.95));
    setTextColor(emailHint_, red);
    fields->addWidget(emailHint_);

    auto* detailsBox = new FeedbackBox(fields_);
    auto* details = new QVBoxLayout(detailsBox);
    details->setContentsMargins(12, 12, 12, 12);
    details->setSpacing(8);
    auto* detailsRow = new QHBoxLayout;
    includeDetails_ = new QCheckBox(detailsBox);
    detailsToggle_ = new QToolButton(detailsBox);
    detailsToggle_->setAutoRaise(true);
    detailsToggle_->setCursor(Qt::PointingHandCursor);
    detailsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The chevron follows the word.
    detailsToggle_->setLayoutDirection(Qt::RightToLeft);
    setTextColor(detailsToggle_, detailsToggle_->palette().color(QPalette::Link));
    detailsRow->addWidget(includeDetails_);
    detailsRow->addStretch(1);
    detailsRow->addWidget(detailsToggle_);
    details->addLayout(detailsRow);
    summary_ = wrappedLabel(detailsBox);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(font().pointSizeF() * 0.9);
    summary_->setFont(mono);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    makeSecondary(summary_);
    details->addWidget(summary_);
    fields->addWidget(detailsBox);
    connect(includeDetails_, &QCheckBox::toggled, this, [this](bool on) { form_.setIncludeDetails(on); });
    connect(detailsToggle_, &QToolButton::clicked, this, [this] { form_.setExpanded(!form_.expanded()); });
    layout->addWidget(fields_);

    // Footnote.
    footnote_ = wrappedLabel(page);
    footnote_->setFont(scaled(font(), 0.95));
    makeSecondary(footnote_);
    layout->addWidget(footnote_);

    // The error and the support address.
    errorBlock_ = new QWidget(page);
    auto* error = new QVBoxLayout(errorBlock_);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(6);
    auto* errorRow = new QHBoxLayout;
    errorRow->setSpacing(6);
    errorIcon_ = new QLabel(errorBlock_);
    errorIcon_->setAlignment(Qt::AlignTop);
    errorText_ = wrappedLabel(errorBlock_);
    setTextColor(errorText_, orange);
    errorRow->addWidget(errorIcon_);
    errorRow->addWidget(errorText_, 1);
    error->addLayout(errorRow);
    auto* addressRow = new QHBoxLayout;
    address_ = new QLabel(errorBlock_);
    address_->setTextFormat(Qt::PlainText);
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    copyAddress_ = linkButton(errorBlock_);
    addressRow->addWidget(address_);
    addressRow->addWidget(copyAddress_);
    addressRow->addStretch(1);
    error->addLayout(addressRow);
    connect(copyAddress_, &QPushButton::clicked, this, [this] { form_.copyAddress(); });
    layout->addWidget(errorBlock_);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    mail_ = new QPushButton(page);
    mail_->setAutoDefault(false);
    mail_->setMinimumHeight(largeControlHeight);
    spinner_ = new Spinner(page);
    sending_ = new QLabel(page);
    makeSecondary(sending_);
    send_ = new QPushButton(page);
    send_->setDefault(true);
    send_->setMinimumHeight(largeControlHeight);
    // Prominent while it can be pressed; the usual grey when disabled.
    QPalette prominent = send_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        prominent.setColor(group, QPalette::Button, prominent.color(QPalette::Highlight));
        prominent.setColor(group, QPalette::ButtonText, prominent.color(QPalette::HighlightedText));
    }
    send_->setPalette(prominent);
    buttons->addWidget(mail_);
    buttons->addStretch(1);
    buttons->addWidget(spinner_);
    buttons->addWidget(sending_);
    buttons->addWidget(send_);
    layout->addLayout(buttons);
    connect(mail_, &QPushButton::clicked, this, [this] { form_.useMail(); });
    connect(send_, &QPushButton::clicked, this, [this] { form_.sendToService(); });
    return page;
}

QWidget* FeedbackView::makeConfirmation()
{
    auto* page = new QWidget(this);
    page->setMinimumHeight(220);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addStretch(1);
    sentIcon_ = new QLabel(page);
    sentTitle_ = new QLabel(page);
    sentTitle_->setFont(scaled(font(), 1.35, QFont::Bold));
    sentThanks_ = wrappedLabel(page);
    makeSecondary(sentThanks_);
    done_ = new QPushButton(page);
    done_->setDefault(true);
    done_->setMinimumHeight(largeControlHeight);
    done_->setMinimumWidth(90);
    layout->addWidget(sentIcon_, 0, Qt::AlignHCenter);
    layout->addWidget(sentTitle_, 0, Qt::AlignHCenter);
    // Full width, so a long translation wraps instead of being cut.
    sentThanks_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(sentThanks_);
    layout->addWidget(done_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(done_, &QPushButton::clicked, this, [this] {
        if (close_)
            close_();
    });
    return page;
}

void FeedbackView::retranslate()
{
    Localization& localization = form_.localization();
    const auto text = [&localization](std::string_view key) { return localizedString(localization, key, {}); };
    title_->setText(text("Send Feedback"));
    message_->setPlaceholderText(text("What happened, or what would you like to see?"));
    message_->setAccessibleName(text("Message"));
    email_->setPlaceholderText(text("Reply email (optional)"));
    email_->setAccessibleName(text("Reply email (optional)"));
    emailHint_->setText(text("Enter a valid email address or leave it blank."));
    includeDetails_->setText(text("Include diagnostics"));
    detailsToggle_->setText(text("Details"));
    footnote_->setText(text("Sent to Quillmere support. No screenshots or clipboard history are attached."));
    mail_->setText(text("Use email instead"));
    sending_->setText(text("Sending\u2026"));
    send_->setText(text("Send"));
    sentTitle_->setText(text("Feedback sent"));
    sentThanks_->setText(text("Thank you for helping improve Quillmere."));
    done_->setText(text("Done"));
    refresh();
}

void FeedbackView::refresh()
{
    const auto state = form_.state();
    const bool sent = state == FeedbackForm::State::sent;
    const bool sending = state == FeedbackForm::State::sending;
    formPage_->setVisible(!sent);
    sentPage_->setVisible(sent);

    headerIcon_->setPixmap(
        desktop::symbolPixmap("bubble.left.and.text.bubble.right.fill", 20, palette().color(QPalette::Highlight),
                              devicePixelRatioF()));
    sentIcon_->setPixmap(desktop::symbolPixmap("checkmark.circle.fill", 56, green, devicePixelRatioF()));

    const int length = form_.length();
    counter_->setText(QStringLiteral("%1 / %2").arg(length).arg(FeedbackForm::maximumLength));
    setTextColor(counter_, length > FeedbackForm::maximumLength ? red : palette().color(QPalette::PlaceholderText));

    if (message_->toPlainText() != form_.message())
        message_->setPlainText(form_.message());
    if (email_->text() != form_.email())
        email_->setText(form_.email());
    includeDetails_->setChecked(form_.includeDetails());
    emailHint_->setVisible(!form_.validEmail());
    fields_->setEnabled(!sending);

    const QColor link = palette().color(QPalette::Link);
    detailsToggle_->setIcon(
        QIcon(desktop::symbolPixmap(form_.expanded() ? "chevron.up" : "chevron.down", 12, link, devicePixelRatioF())));
    summary_->setText(QString::fromStdString(form_.details().summary(form_.localization())));
    summary_->setVisible(form_.expanded());

    const auto error = form_.errorText();
    errorBlock_->setVisible(error.has_value());
    errorText_->setText(error.value_or(QString()));
    errorIcon_->setPixmap(desktop::symbolPixmap("exclamationmark.circle", 16, orange, devicePixelRatioF()));
    address_->setText(form_.supportAddress());
    copyAddress_->setText(localizedString(form_.localization(), form_.copied() ? "Copied" : "Copy email address", {}));

    mail_->setEnabled(!sending);
    send_->setEnabled(!sending && form_.canSend());
    spinner_->setVisible(sending);
    sending_->setVisible(sending);

    fitHeight();
}

void FeedbackView::fitHeight()
{
    // A fixed width, and the height the wrapped texts need at that width.
    QLayout* root = layout();
    root->invalidate();
    const int height = root->hasHeightForWidth() ? root->totalHeightForWidth(fixedWidth) : root->totalSizeHint().height();
    setFixedSize(fixedWidth, height);
}

} // namespace quillmere
