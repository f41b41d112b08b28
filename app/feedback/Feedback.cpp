#include "app/feedback/Feedback.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "core/support/JsonWriter.h"
#include "core/support/Url.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace quillmere {

namespace {

const char* failureDescription(Feedback::Failure::Kind kind)
{
    switch (kind) {
    case Feedback::Failure::Kind::invalid:
        return "The feedback service rejected the message.";
    case Feedback::Failure::Kind::limited:
        return "The feedback service accepts no more messages for now.";
    case Feedback::Failure::Kind::unavailable:
        break;
    }
    return "The feedback service did not confirm the message.";
}

std::string replacingAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

Feedback::Failure::Failure(Kind kind)
    : std::runtime_error(failureDescription(kind))
    , kind_(kind)
{
}

Feedback::TransportError::TransportError(int code, const std::string& description)
    : std::runtime_error(description)
    , code_(code)
{
}

std::optional<QUrl> Feedback::endpoint()
{
    return endpoint(Bundle::main());
}

std::optional<QUrl> Feedback::endpoint(const Bundle& bundle)
{
    const auto text = bundle.infoString("QuillmereFeedbackAPIURL");
    if (!text)
        return std::nullopt;
    const auto parsed = url::parse(*text);
    if (!parsed || parsed->scheme != "https" || !parsed->host || parsed->host->empty())
        return std::nullopt;
    return QUrl(QString::fromStdString(*text), QUrl::StrictMode);
}

std::optional<std::string> Feedback::address()
{
    return address(Bundle::main());
}

std::optional<std::string> Feedback::address(const Bundle& bundle)
{
    const auto text = bundle.infoString("QuillmereFeedbackURL");
    if (!text)
        return std::nullopt;
    const auto parsed = url::parse(*text);
    if (!parsed || parsed->scheme != "mailto" || parsed->path.empty())
        return std::nullopt;
    return url::removingPercentEncoding(parsed->path).value_or(parsed->path);
}

std::string Feedback::json() const
{
    nlohmann::ordered_json object;
    object["message"] = message;
    if (replyEmail)
        object["reply_email"] = *replyEmail;
    if (diagnostics) {
        object["diagnostics"] = {
            {"app_version", diagnostics->appVersion},
            {"build", diagnostics->build},
            {"macos_version", diagnostics->macosVersion},
            {"model", diagnostics->model},
            {"screen_count", diagnostics->screenCount},
            {"language", diagnostics->language},
        };
    }
    return json::write(object);
}

Feedback::Request Feedback::request(const QUrl& url) const
{
    Request made;
    made.request.setUrl(url);
    made.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    made.request.setTransferTimeout(static_cast<int>(Timeouts{}.data.count()));
    made.body = QByteArray::fromStdString(json());
    return made;
}

std::optional<QUrl> Feedback::emailURL() const
{
    return emailURL(Bundle::main(), Localization::shared());
}

std::optional<QUrl> Feedback::emailURL(const Bundle& bundle, Localization& localization) const
{
    const auto mailbox = address(bundle);
    if (!mailbox)
        return std::nullopt;

    std::vector<std::string> parts{message};
    if (replyEmail)
        parts.push_back(localizedString(localization, "Reply email", {}).toStdString() + ": " + *replyEmail);
    if (diagnostics)
        parts.push_back(diagnostics->summary(localization));
    std::string body;
    for (const auto& part : parts)
        body += (&part == &parts.front() ? "" : "\n\n") + part;
    body = replacingAll(std::move(body), "\n", "\r\n");

    // Everything but the unreserved characters is escaped, so a reader of
    // the query gets "&", "=", "?" and "+" back as written.
    const auto encoded = [](const std::string& text) {
        return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
    };
    std::string query = "subject=" + encoded("Quillmere Feedback") + "&body=" + encoded(body);
    query = replacingAll(std::move(query), "+", "%2B");
    const std::string path = QUrl::toPercentEncoding(QString::fromStdString(*mailbox), "@+").toStdString();

    QUrl link = QUrl::fromEncoded(QByteArray::fromStdString("mailto:" + path + "?" + query), QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    return link;
}

} // namespace quillmere
