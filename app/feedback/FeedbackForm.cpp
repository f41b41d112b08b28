#include "app/feedback/FeedbackForm.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "core/support/CharacterClass.h"
#include "core/support/IcuRegex.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Workspace.h"

#include <QPointer>

namespace quillmere {

namespace {

std::size_t scalarCount(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string trimmed(const QString& text)
{
    return std::string(charset::trimWhitespaceAndNewlines(text.toStdString()));
}

const IcuRegex& addressPattern()
{
    static const IcuRegex pattern(
        uR"re(^[^\s@<>()",;:\\]{1,64}@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\.[A-Za-z]{2,63}$)re");
    return pattern;
}

} // namespace

bool isValidReplyAddress(const std::string& address)
{
    if (address.empty())
        return true;
    if (scalarCount(address) > 254 || address.find("..") != std::string::npos || address.front() == '.'
        || address.find(".@") != std::string::npos)
        return false;
    const Utf16Text text(address);
    const auto matcher = addressPattern().matcher(text.string());
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

FeedbackForm::Services FeedbackForm::Services::standard()
{
    Services services;
    services.localization = &Localization::shared();
    services.workspace = &desktop::Workspace::shared();
    services.pasteboard = &desktop::Pasteboard::general();
    services.bundle = &Bundle::main;
    services.diagnostics = &Feedback::Diagnostics::current;
    return services;
}

FeedbackForm::FeedbackForm(QObject* parent)
    : FeedbackForm(Services::standard(), parent)
{
}

FeedbackForm::FeedbackForm(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
    , details_(services_.diagnostics())
{
}

void FeedbackForm::setMessage(const QString& value)
{
    if (value == message_)
        return;
    message_ = value;
    emit changed();
}

void FeedbackForm::setEmail(const QString& value)
{
    if (value == email_)
        return;
    email_ = value;
    emit changed();
}

void FeedbackForm::setIncludeDetails(bool value)
{
    if (value == includeDetails_)
        return;
    includeDetails_ = value;
    emit changed();
}

void FeedbackForm::setExpanded(bool value)
{
    if (value == expanded_)
        return;
    expanded_ = value;
    emit changed();
}

void FeedbackForm::setDetails(Feedback::Diagnostics value)
{
    if (value == details_)
        return;
    details_ = std::move(value);
    emit changed();
}

void FeedbackForm::setState(State value)
{
    state_ = value;
    emit changed();
}

Feedback FeedbackForm::draft() const
{
    Feedback feedback;
    feedback.message = trimmed(message_);
    if (std::string address = trimmed(email_); !address.empty())
        feedback.replyEmail = std::move(address);
    if (includeDetails_)
        feedback.diagnostics = details_;
    return feedback;
}

int FeedbackForm::length() const
{
    return static_cast<int>(scalarCount(trimmed(message_)));
}

bool FeedbackForm::validEmail() const
{
    return isValidReplyAddress(trimmed(email_));
}

bool FeedbackForm::canSend() const
{
    const int count = length();
    return count >= 1 && count <= maximumLength && validEmail() && state_ != State::sending && state_ != State::sent;
}

std::optional<QString> FeedbackForm::errorText() const
{
    const char* key = nullptr;
    switch (state_) {
    case State::failed:
        key = "Delivery couldn\u2019t be confirmed. Your draft is here. Try again or use email.";
        break;
    case State::invalid:
        key = "Check your message and email, then try again.";
        break;
    case State::limited:
        key = "Too many messages. Try again next hour or use email.";
        break;
    case State::mailUnavailable:
        key = "Couldn\u2019t open a mail app. Copy the email address below.";
        break;
    case State::editing:
    case State::sending:
    case State::sent:
        return std::nullopt;
    }
    return localizedString(*services_.localization, key, {});
}

void FeedbackForm::send(const std::optional<QUrl>& url)
{
    if (!canSend())
        return;
    if (!url) {
        setState(State::failed);
        return;
    }
    copied_ = false;
    setState(State::sending);
    QPointer<FeedbackForm> self(this);
    draft().send(
        *url,
        [self](std::exception_ptr error) {
            if (self)
                self->finish(error);
        },
        services_.timeouts);
}

void FeedbackForm::sendToService()
{
    send(Feedback::endpoint(services_.bundle()));
}

void FeedbackForm::finish(std::exception_ptr error)
{
    if (!error) {
        message_.clear();
        email_.clear();
        expanded_ = false;
        setState(State::sent);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Feedback::Failure& failure) {
        switch (failure.kind()) {
        case Feedback::Failure::Kind::invalid:
            setState(State::invalid);
            return;
        case Feedback::Failure::Kind::limited:
            setState(State::limited);
            return;
        case Feedback::Failure::Kind::unavailable:
            break;
        }
        setState(State::failed);
    } catch (...) {
        // No answer at all, or anything else: the draft stays for another try.
        setState(State::failed);
    }
}

void FeedbackForm::useMail()
{
    const auto link = draft().emailURL(services_.bundle(), *services_.localization);
    if (!link || !services_.workspace->open(*link))
        setState(State::mailUnavailable);
}

QString FeedbackForm::supportAddress() const
{
    return QString::fromStdString(Feedback::address(services_.bundle()).value_or(""));
}

void FeedbackForm::copyAddress()
{
    const auto address = Feedback::address(services_.bundle());
    if (!address)
        return;
    copied_ = services_.pasteboard->setString(*address);
    emit changed();
}

void FeedbackForm::windowClosed()
{
    if (state_ == State::sent)
        setState(State::editing);
}

} // namespace quillmere
