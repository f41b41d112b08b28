#include "FeedbackFixture.h"

#include "app/feedback/Feedback.h"

#include <QUrlQuery>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace quillmere {
namespace {

using testing::FeedbackFixture;
using testing::TempDir;

std::set<std::string> keysOf(const nlohmann::json& object)
{
    std::set<std::string> keys;
    for (const auto& item : object.items())
        keys.insert(item.key());
    return keys;
}

TEST(FeedbackMessage, JsonCarriesExactlyTheGivenParts)
{
    struct Case {
        bool reply;
        bool details;
        std::set<std::string> keys;
    };
    const std::vector<Case> cases{
        {false, false, {"message"}},
        {true, false, {"message", "reply_email"}},
        {false, true, {"message", "diagnostics"}},
        {true, true, {"message", "reply_email", "diagnostics"}},
    };
    for (const auto& c : cases) {
        Feedback feedback{"Hi \"there\" / ünïcode", std::nullopt, std::nullopt};
        if (c.reply)
            feedback.replyEmail = "me@example.org";
        if (c.details)
            feedback.diagnostics = FeedbackFixture::sample();
        const std::string text = feedback.json();
        EXPECT_EQ(text.find('\n'), std::string::npos) << "compact";
        const auto object = nlohmann::json::parse(text);
        EXPECT_EQ(keysOf(object), c.keys) << text;
        EXPECT_EQ(object["message"], feedback.message);
        if (c.details) {
            const auto& details = object["diagnostics"];
            EXPECT_EQ(keysOf(details), (std::set<std::string>{"app_version", "build", "macos_version", "model",
                                                                "screen_count", "language"}));
            EXPECT_TRUE(details["build"].is_number_integer());
            EXPECT_TRUE(details["screen_count"].is_number_integer());
            EXPECT_EQ(details["macos_version"], "15.2.0");
        }
    }
    Feedback full{"Hi", "me@example.org", FeedbackFixture::sample()};
    EXPECT_EQ(full.json(), R"({"message":"Hi","reply_email":"me@example.org","diagnostics":{"app_version":"0.3.0",)"
                           R"("build":86,"macos_version":"15.2.0","model":"MacBookPro18,3","screen_count":2,)"
                           R"("language":"en"}})");
}

TEST(FeedbackMessage, RequestPostsTheJsonWithOneHeader)
{
    const Feedback feedback{"Hi", std::nullopt, std::nullopt};
    const auto made = feedback.request(QUrl("https://feedback.example.com/api/feedback"));
    EXPECT_EQ(made.request.url(), QUrl("https://feedback.example.com/api/feedback"));
    EXPECT_EQ(made.request.header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
    EXPECT_EQ(made.request.rawHeaderList(), QList<QByteArray>{"Content-Type"});
    EXPECT_EQ(made.request.transferTimeout(), 15000);
    EXPECT_EQ(made.body, QByteArray(R"({"message":"Hi"})"));
}

TEST(FeedbackMessage, AddressesComeOnlyFromAcceptableBundleValues)
{
    FeedbackFixture f;
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> endpoint;
    };
    const std::vector<Case> endpoints{
        {"https://feedback.example.com/api/feedback", "https://feedback.example.com/api/feedback"},
        {"https://127.0.0.1:8443/api/feedback", "https://127.0.0.1:8443/api/feedback"},
        {"http://feedback.example.com/api/feedback", std::nullopt},
        {"HTTPS://feedback.example.com/api/feedback", std::nullopt},
        {"https:///api/feedback", std::nullopt},
        {"https:api/feedback", std::nullopt},
        {"not a url", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : endpoints) {
        f.info.erase("QuillmereFeedbackAPIURL");
        if (c.value)
            f.info["QuillmereFeedbackAPIURL"] = *c.value;
        f.writeInfo();
        const auto found = Feedback::endpoint(f.bundle());
        EXPECT_EQ(found ? std::optional(found->toString().toStdString()) : std::nullopt, c.endpoint)
            << c.value.value_or("(none)");
    }
    f.info["QuillmereFeedbackAPIURL"] = 42;
    f.writeInfo();
    EXPECT_FALSE(Feedback::endpoint(f.bundle()));

    const std::vector<Case> mailboxes{
        {"mailto:feedback@example.com", "feedback@example.com"},
        {"mailto:feedback@example.com?subject=Hello", "feedback@example.com"},
        {"mailto:support%2Bapp@example.com", "support+app@example.com"},
        {"mailto:", std::nullopt},
        {"mailto:?subject=Hello", std::nullopt},
        {"https://example.com/contact", std::nullopt},
        {"MAILTO:feedback@example.com", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : mailboxes) {
        f.info.erase("QuillmereFeedbackURL");
        if (c.value)
            f.info["QuillmereFeedbackURL"] = *c.value;
        f.writeInfo();
        EXPECT_EQ(Feedback::address(f.bundle()), c.endpoint) << c.value.value_or("(none)");
    }
}

TEST(FeedbackMessage, BuildNumbersAndSystemVersionsReadStrictly)
{
    const std::vector<std::pair<std::string, std::int64_t>> builds{
        {"86", 86}, {"+42", 42}, {"-7", -7}, {"007", 7}, {"1.2", 0}, {"12a", 0}, {"-", 0}, {"+", 0}, {"", 0},
        {" 5", 0}, {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", 0}, {"+-1", 0}, {"١٢", 0},
    };
    for (const auto& [text, value] : builds)
        EXPECT_EQ(feedbackBuildNumber(text), value) << text;

    const std::vector<std::pair<std::string, std::string>> releases{
        {"6.1.0-18-amd64", "6.1.0"}, {"6.8", "6.8.0"}, {"5.15.153.1-microsoft-standard-WSL2", "5.15.153"},
        {"6.10.3+bpo", "6.10.3"}, {"4", "4.0.0"}, {"", "0.0.0"}, {"rc1", "0.0.0"}, {"6.05.0", "6.5.0"},
    };
    for (const auto& [release, version] : releases)
        EXPECT_EQ(feedbackSystemVersion(release), version) << release;
}

TEST(FeedbackMessage, ModelComesFromFirmwareThenDeviceTree)
{
    TempDir root;
    EXPECT_EQ(feedbackModel(root.path()), "unknown");

    std::filesystem::create_directories(root.path() / "proc/device-tree");
    std::ofstream(root.path() / "proc/device-tree/model", std::ios::binary) << std::string("Raspberry Pi 4 Model B\0", 23);
    EXPECT_EQ(feedbackModel(root.path()), "Raspberry Pi 4 Model B");

    std::filesystem::create_directories(root.path() / "sys/devices/virtual/dmi/id");
    std::ofstream(root.path() / "sys/devices/virtual/dmi/id/product_name") << "\n";
    EXPECT_EQ(feedbackModel(root.path()), "Raspberry Pi 4 Model B") << "an empty name counts as none";
    std::ofstream(root.path() / "sys/devices/virtual/dmi/id/product_name") << "ThinkPad X1 Carbon Gen 9\n";
    EXPECT_EQ(feedbackModel(root.path()), "ThinkPad X1 Carbon Gen 9");
}

TEST(FeedbackMessage, CurrentDetailsAreComplete)
{
    FeedbackFixture f;
    const auto details = Feedback::Diagnostics::read(f.bundle(), "de", "/");
    EXPECT_EQ(details.appVersion, "0.3.0");
    EXPECT_EQ(details.build, 86);
    EXPECT_EQ(std::count(details.macosVersion.begin(), details.macosVersion.end(), '.'), 2) << details.macosVersion;
    EXPECT_FALSE(details.model.empty());
    EXPECT_EQ(details.screenCount, 2) << "the simulated desktop's screens";
    EXPECT_EQ(details.language, "de");

    TempDir empty;
    const auto bare = Feedback::Diagnostics::read(*Bundle::open(empty.path()), "en", empty.path());
    EXPECT_EQ(bare.appVersion, "");
    EXPECT_EQ(bare.build, 0);
    EXPECT_EQ(bare.model, "unknown");
}

TEST(FeedbackMessage, SummaryNamesLinuxAndTranslatesItsLabels)
{
    FeedbackFixture f;
    const auto details = FeedbackFixture::sample();
    EXPECT_EQ(details.summary(*f.localization),
              "Quillmere 0.3.0 (86) \u00B7 Linux 15.2.0\nMacBookPro18,3 \u00B7 Displays: 2 \u00B7 Language: en");
    f.localization->setCurrentLanguage("de");
    EXPECT_EQ(details.summary(*f.localization),
              "Quillmere 0.3.0 (86) \u00B7 Linux 15.2.0\nMacBookPro18,3 \u00B7 Bildschirme: 2 \u00B7 Sprache: en");
}

// The body a mail program reads back from the link.
std::string mailBody(const QUrl& link)
{
    return QUrlQuery(link).queryItemValue("body", QUrl::FullyDecoded).toStdString();
}

TEST(FeedbackMessage, MailLinkCarriesTheSameContent)
{
    FeedbackFixture f;
    const Feedback plain{"1+1=2 & more?\nSecond line", "me+tag@example.org", std::nullopt};
    const auto link = plain.emailURL(f.bundle(), *f.localization);
    ASSERT_TRUE(link);
    const std::string encoded = link->toEncoded().toStdString();
    EXPECT_TRUE(encoded.starts_with("mailto:feedback@example.com?subject=Quillmere%20Feedback&body=")) << encoded;
    EXPECT_EQ(encoded.find('+'), std::string::npos) << encoded;
    EXPECT_NE(encoded.find("1%2B1%3D2%20%26%20more%3F%0D%0ASecond"), std::string::npos) << encoded;
    EXPECT_EQ(mailBody(*link), "1+1=2 & more?\r\nSecond line\r\n\r\nReply email: me+tag@example.org");
    EXPECT_EQ(QUrlQuery(*link).queryItemValue("subject").toStdString(), "Quillmere Feedback");
    EXPECT_EQ(link->path().toStdString(), "feedback@example.com");
    EXPECT_EQ(mailBody(*plain.emailURL(f.bundle(), *f.localization)).find("Linux"), std::string::npos)
        << "no details without diagnostics";

    const Feedback empty{"", "me@example.org", FeedbackFixture::sample()};
    f.localization->setCurrentLanguage("de");
    EXPECT_EQ(mailBody(*empty.emailURL(f.bundle(), *f.localization)),
              "\r\n\r\nAntwort-E-Mail: me@example.org\r\n\r\n"
              "Quillmere 0.3.0 (86) \u00B7 Linux 15.2.0\r\nMacBookPro18,3 \u00B7 Bildschirme: 2 \u00B7 Sprache: en");

    f.info.erase("QuillmereFeedbackURL");
    f.writeInfo();
    EXPECT_FALSE(plain.emailURL(f.bundle(), *f.localization));
}

} // namespace
} // namespace quillmere
