#include "app/selftest/FeedbackSelfTest.h"

#include "app/base/Localization.h"
#include "app/feedback/FeedbackForm.h"
#include "app/feedback/FeedbackView.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>
#include <QUrlQuery>

#include <array>
#include <chrono>
#include <set>

namespace quillmere::FeedbackSelfTest {

namespace {

using State = FeedbackForm::State;

constexpr const char* kReplyAddress = "reader@example.org";
constexpr const char* kPlusAddress = "reader+quillmere@example.org";
constexpr const char* kUntidyMessage = "  Example + & ?\nSecond line  ";
constexpr const char* kTidyMessage = "Example + & ?\nSecond line";
constexpr const char* kSystemName = "Linux ";

struct PictureState {
    const char* name;
    State state;
    bool filled;
};
constexpr std::array<PictureState, 5> kStates{{
    {"empty", State::editing, false},
    {"filled", State::editing, true},
    {"sending", State::sending, false},
    {"success", State::sent, false},
    {"failed", State::failed, false},
}};
constexpr std::array<const char*, 2> kLanguages{"en", "zh-Hans"};

QString sampleMessage(const std::string& language)
{
    if (language == "en")
        return QStringLiteral("Could I choose a different folder for each project? I’d like to keep the After Rain "
                              "screenshots together.");
    return QStringLiteral("能不能为每个项目设置不同的截图文件夹？我想把《雨后》摄影展的截图放在一起。");
}

Feedback::Diagnostics sampleDiagnostics(const std::string& language)
{
    Feedback::Diagnostics details;
    details.appVersion = "0.3.0";
    details.build = 86;
    details.macosVersion = "15.2.0";
    details.model = "MacBookPro18,3";
    details.screenCount = 2;
    details.language = language;
    return details;
}

std::set<QString> keysOf(const QJsonObject& object)
{
    const QStringList keys = object.keys();
    return {keys.begin(), keys.end()};
}

std::optional<QJsonObject> jsonObject(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<Feedback::Request> tryRequest(const Rig& rig, const Feedback& feedback, const QUrl& url)
{
    try {
        return rig.request(feedback, url);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Changes the interface language for the pictures and puts the one found
// back on every way out, without storing or announcing it.
class LanguageKeeper {
public:
    LanguageKeeper() : saved_(Localization::shared().currentLanguage()) {}
    ~LanguageKeeper() { Localization::shared().setCurrentLanguage(saved_); }
    LanguageKeeper(const LanguageKeeper&) = delete;
    LanguageKeeper& operator=(const LanguageKeeper&) = delete;

private:
    std::string saved_;
};

// Sends and lets events flow until the delivery has an outcome or the deadline passes.
void sendAndWait(const Rig& rig, FeedbackForm& form, const QUrl& url, std::chrono::steady_clock::time_point deadline)
{
    form.send(url);
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    rig.sinks.wait(left, [&form] { return form.state() != State::sending; });
}

} // namespace

QUrl productionEndpoint()
{
    return QUrl(QStringLiteral(QUILLMERE_RELEASE_FEEDBACK_API_URL));
}

QString supportAddress()
{
    return QUrl(QStringLiteral(QUILLMERE_RELEASE_FEEDBACK_MAIL_URL)).path();
}

Rig Rig::shipped(const SelfTest::Sinks& sinks)
{
    Rig rig;
    rig.sinks = sinks;
    rig.makeForm = [] { return std::make_unique<FeedbackForm>(); };
    rig.request = [](const Feedback& feedback, const QUrl& url) { return feedback.request(url); };
    rig.bundle = &Bundle::main;
    return rig;
}

std::optional<std::uint16_t> parsePort(const QString& text)
{
    QString digits = text;
    bool negative = false;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) {
        negative = digits.startsWith(u'-');
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    long value = 0;
    for (const QChar character : digits) {
        if (character < u'0' || character > u'9')
            return std::nullopt;
        value = value * 10 + (character.unicode() - u'0');
        if (value > 65535)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

void checks(const SelfTest::CheckFunction& check)
{
    SelfTest::Sinks sinks = SelfTest::Sinks::standard();
    sinks.check = check;
    checks(Rig::shipped(sinks));
}

void checks(const Rig& rig)
{
    const auto& check = rig.sinks.check;
    const std::unique_ptr<FeedbackForm> form = rig.makeForm();
    check(form->includeDetails() && !form->canSend(), "Feedback defaults to diagnostics and requires a message");

    form->setMessage(QString::fromUtf8(kUntidyMessage));
    form->setEmail(QStringLiteral("invalid"));
    check(!form->canSend(), "Feedback validates the reply address");

    form->setEmail(QString::fromUtf8(kPlusAddress));
    const Bundle bundle = rig.bundle();
    const auto endpoint = Feedback::endpoint(bundle);
    const auto request = endpoint ? tryRequest(rig, form->draft(), *endpoint) : std::nullopt;
    const auto body = request ? jsonObject(request->body) : std::nullopt;
    if (!body || !body->value(QStringLiteral("diagnostics")).isObject()) {
        check(false, "Feedback has a configured API and JSON request");
        return;
    }

    const std::set<QString> topKeys{"message", "reply_email", "diagnostics"};
    const std::set<QString> detailKeys{"app_version", "build", "macos_version", "model", "screen_count", "language"};
    // The request is posted as it is made; the method is fixed there.
    check(form->canSend() && *endpoint == productionEndpoint() && keysOf(*body) == topKeys &&
              keysOf(body->value(QStringLiteral("diagnostics")).toObject()) == detailKeys,
          "Feedback includes only the message, optional address and six previewed fields");

    const auto mail = form->draft().emailURL(bundle, Localization::shared());
    bool mailKeepsAll = false;
    if (mail && mail->scheme() == QLatin1String("mailto") && mail->path() == supportAddress()) {
        const QUrlQuery query(*mail);
        if (query.hasQueryItem(QStringLiteral("body"))) {
            const QString text = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
            mailKeepsAll = text.contains(QStringLiteral("Example + & ?")) && text.contains(QString::fromUtf8(kPlusAddress)) &&
                           text.contains(QString::fromUtf8(kSystemName));
        }
    }
    check(mailKeepsAll, "Feedback email fallback preserves message, reply address and diagnostics");

    form->setIncludeDetails(false);
    form->setEmail(QString());
    const auto alone = tryRequest(rig, form->draft(), *endpoint);
    const auto aloneBody = alone ? jsonObject(alone->body) : std::nullopt;
    bool allStrings = aloneBody.has_value();
    if (aloneBody)
        for (const QJsonValue& value : *aloneBody)
            allStrings = allStrings && value.isString();
    if (allStrings) {
        const QJsonObject expected{{QStringLiteral("message"), QString::fromUtf8(kTidyMessage)}};
        const auto aloneMail = form->draft().emailURL(bundle, Localization::shared());
        check(*aloneBody == expected && aloneMail &&
                  !aloneMail->toString(QUrl::FullyEncoded).contains(QStringLiteral("Linux")),
              "With diagnostics off the API and email omit all device details");
    } else {
        check(false, "Feedback supports a message alone");
    }

    QString moons;
    for (int index = 0; index < 2000; ++index)
        moons += QString::fromUcs4(U"\U0001F319", 1);
    form->setMessage(moons);
    check(form->canSend(), "Feedback counts Unicode scalars");
    form->setMessage(moons + QStringLiteral("!"));
    check(!form->canSend(), "Feedback blocks oversized messages");
}

void pictures(const Rig& rig, const std::filesystem::path& folder)
{
    const LanguageKeeper keeper;
    const double scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    for (const char* language : kLanguages) {
        Localization::shared().setCurrentLanguage(language);
        for (const PictureState& shown : kStates) {
            const std::unique_ptr<FeedbackForm> form = rig.makeForm();
            form->setDetails(sampleDiagnostics(language));
            if (shown.filled) {
                form->setMessage(sampleMessage(language));
                form->setEmail(QString::fromUtf8(kReplyAddress));
            }
            form->setExpanded(shown.filled);
            form->setState(shown.state);

            FeedbackView view(*form, [] {});
            view.setAttribute(Qt::WA_DontShowOnScreen);
            if (std::string_view(language) == "zh-Hans") {
                QFont font = view.font();
                font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
                view.setFont(font);
            }
            view.retranslate();
            view.resize(view.sizeHint());
            // Laid out as a shown window would be, without reaching the screen.
            view.show();
            rig.sinks.wait(0.15, {});
            view.resize(view.sizeHint());

            const std::string name = std::string(language) + " " + shown.name;
            QImage picture((QSizeF(view.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            if (picture.isNull() || view.size().isEmpty()) {
                rig.sinks.check(false, std::string("Feedback render ") + shown.name);
                continue;
            }
            picture.setDevicePixelRatio(scale);
            picture.fill(Qt::transparent);
            view.render(&picture);
            const auto file = folder / ("feedback-" + std::string(language) + "-" + shown.name + ".png");
            rig.sinks.check(picture.save(QString::fromStdString(file.string()), "PNG"), "Feedback render " + name);
        }
    }
}

void exchange(const Rig& rig, std::uint16_t port)
{
    const QUrl service(QStringLiteral("http://127.0.0.1:%1/api/feedback").arg(port));
    const QUrl unreachable(QStringLiteral("http://127.0.0.1:1/api/feedback"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    const std::unique_ptr<FeedbackForm> form = rig.makeForm();
    form->setMessage(QStringLiteral("Local integration check"));
    form->setEmail(QString::fromUtf8(kReplyAddress));
    form->setDetails(sampleDiagnostics("en"));

    bool delivered = false;
    sendAndWait(rig, *form, unreachable, deadline);
    const Feedback kept = form->draft();
    const bool draftSurvived = form->state() == State::failed && kept.message == "Local integration check" &&
                               kept.replyEmail == std::optional<std::string>(kReplyAddress);
    sendAndWait(rig, *form, service, deadline);
    if (draftSurvived && form->state() == State::sent && form->message().isEmpty()) {
        form->setState(State::editing);
        form->setMessage(QStringLiteral("Message alone"));
        form->setIncludeDetails(false);
        sendAndWait(rig, *form, service, deadline);
        delivered = form->state() == State::sent;
    }
    rig.sinks.check(delivered, "Feedback preserves an offline draft and submits both payloads to local Pages");
}

void run(const std::filesystem::path& folder, const SelfTest::CheckFunction& check, const QStringList& arguments)
{
    SelfTest::Sinks sinks = SelfTest::Sinks::standard();
    sinks.check = check;
    const Rig rig = Rig::shipped(sinks);
    checks(rig);
    pictures(rig, folder);
    const qsizetype index = arguments.indexOf(QStringLiteral("--feedback-local-port"));
    if (index < 0)
        return;
    const QString given = index + 1 < arguments.size() ? arguments[index + 1] : QString();
    if (const auto port = parsePort(given))
        exchange(rig, *port);
    else
        check(false, "a loopback port from 0 to 65535 is given (" + given.toStdString() + ")");
}

} // namespace quillmere::FeedbackSelfTest
