#include "app/feedback/Feedback.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace quillmere {

namespace {

// A jar that neither keeps nor offers a cookie.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Errors of the connection itself: whatever status arrived before one of
// them, the answer did not arrive whole.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code >= 1 && code <= 199) || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure;
}

// A body that confirms acceptance: an object of booleans only, "ok" true.
bool confirms(const QByteArray& body)
{
    const auto value = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (!value.is_object())
        return false;
    for (const auto& member : value.items()) {
        if (!member.value().is_boolean())
            return false;
    }
    const auto ok = value.find("ok");
    return ok != value.end() && ok->get<bool>();
}

std::exception_ptr outcome(int status, const QByteArray& body)
{
    using Kind = Feedback::Failure::Kind;
    switch (status) {
    case 201:
        return confirms(body) ? nullptr : std::make_exception_ptr(Feedback::Failure(Kind::unavailable));
    case 400:
    case 413:
        return std::make_exception_ptr(Feedback::Failure(Kind::invalid));
    case 429:
        return std::make_exception_ptr(Feedback::Failure(Kind::limited));
    default:
        return std::make_exception_ptr(Feedback::Failure(Kind::unavailable));
    }
}

} // namespace

void Feedback::send(const QUrl& url, Completion done, Timeouts timeouts) const
{
    Request made;
    try {
        made = request(url);
    } catch (...) {
        done(std::current_exception());
        return;
    }
    made.request.setTransferTimeout(static_cast<int>(timeouts.data.count()));

    // One session per delivery, gone with it: no cache, no cookies, no
    // credentials, and redirects handed back instead of followed.
    auto* session = new QNetworkAccessManager;
    session->setCookieJar(new NoCookies(session));
    session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    session->setCache(nullptr);
    made.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    made.request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // authenticationRequired and proxyAuthenticationRequired stay
    // unanswered, so no credential is ever offered.

    QNetworkReply* reply = session->post(made.request, made.body);
    auto* limit = new QTimer(session);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit->start(timeouts.transfer);

    QObject::connect(reply, &QNetworkReply::finished, session, [session, reply, done = std::move(done)] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
        std::exception_ptr result;
        if (!status.isValid() || isTransportFailure(reply->error())) {
            if (reply->error() == QNetworkReply::NoError)
                result = std::make_exception_ptr(Failure(Failure::Kind::unavailable));
            else
                result = std::make_exception_ptr(
                    TransportError(static_cast<int>(reply->error()), reply->errorString().toStdString()));
        } else {
            result = outcome(status.toInt(), body);
        }
        reply->deleteLater();
        session->deleteLater();
        done(result);
    });
}

} // namespace quillmere
