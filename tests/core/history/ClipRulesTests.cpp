#include "core/history/ClipRules.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using ClipRules::isVerificationCode;

struct CodeCase {
    std::string text;
    std::optional<std::string> app;
    bool code;
};

TEST(ClipRules, VerificationCodes)
{
    const std::vector<CodeCase> cases{
        {"482913", "com.apple.MobileSMS", true},
        {" 482913\n", "com.apple.mail", true},
        {"482913", "com.example.notes", false},
        {"482913", std::nullopt, false},
        {"Your code is 482913.", std::nullopt, true},
        {"Your verification code: 123456", "com.example.chat", true},
        {"您的验证码是 839201，请勿泄露", std::nullopt, true},
        {"482913 is your OTP", std::nullopt, true},
        {"PIN 4821", std::nullopt, true},
        {"My postal code 90210", std::nullopt, false},
        {"zip code 90210", std::nullopt, false},
        {"Error code 40404", std::nullopt, false},
        {"code: 1234-5678", std::nullopt, true},
        {"code abc1234", std::nullopt, false},
        {"code 123", std::nullopt, false},
        {"code 123456789", std::nullopt, false},
        {"codes 123456", std::nullopt, false},
        {"code" + std::string(12, ' ') + "1234", std::nullopt, true},
        {"code" + std::string(13, ' ') + "1234", std::nullopt, false},
        {"1234" + std::string(24, ' ') + "code", std::nullopt, true},
        {"1234" + std::string(25, ' ') + "code", std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isVerificationCode(c.text, c.app), c.code) << c.text;
}

TEST(ClipRules, VerificationCodeLengthLimitCountsCharacters)
{
    const std::string head = "Your code is 482913 ";
    std::string at160 = head;
    for (std::size_t i = head.size(); i < 160; ++i)
        at160 += "é";
    EXPECT_TRUE(isVerificationCode(at160, std::nullopt));
    EXPECT_FALSE(isVerificationCode(at160 + "é", std::nullopt));
}

TEST(ClipRules, TimeToLive)
{
    const std::optional<std::string> code = "Your code is 482913";
    EXPECT_EQ(ClipRules::timeToLive(AppRule::hourly, code, std::nullopt), 600);
    EXPECT_EQ(ClipRules::timeToLive(AppRule::normal, code, std::nullopt), 600);
    EXPECT_EQ(ClipRules::timeToLive(AppRule::hourly, std::nullopt, std::nullopt), 3600);
    EXPECT_EQ(ClipRules::timeToLive(AppRule::normal, std::string("hello"), std::nullopt), std::nullopt);
    EXPECT_EQ(ClipRules::timeToLive(AppRule::skip, std::string("hello"), std::nullopt), std::nullopt);
}

TEST(ClipRules, WebAddresses)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://example.com", true},
        {"  https://example.com/a?b=c#d \n", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"http://user:pw@host:8080/x", true},
        {"http://[::1]:80/", true},
        {"https://例子.测试/路径", false}, // RFC 3986 has no letters beyond ASCII
        {"https://xn--fsqu00a.xn--0zwm56d/%E8%B7%AF", true},
        {"https://exa mple.com", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"https:///path", false},
        {"https://", false},
        {"https:example.com", false},
        {"example.com", false},
        {"https://host:port", false},
        {"", false},
        {"https://" + std::string(4090, 'a'), false},
    };
    for (const auto& [text, isLink] : cases) {
        EXPECT_EQ(ClipRules::webAddress(text).has_value(), isLink) << text;
        EXPECT_EQ(ClipRules::kind(text), isLink ? ClipKind::link : ClipKind::text) << text;
    }
    const auto address = ClipRules::webAddress(" HTTPS://Example.com:8443/x ");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->url, "HTTPS://Example.com:8443/x");
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->host, "Example.com");
}

// The limits count characters, however many bytes each takes, and hold at
// their edges for texts far longer than they are.
TEST(ClipRules, LengthLimitsCountCharactersAtTheirEdges)
{
    const auto times = [](std::string_view piece, std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i)
            out += piece;
        return out;
    };
    const std::string path = "https://a.example/";
    EXPECT_EQ(ClipRules::kind(path + std::string(4096 - path.size(), 'p')), ClipKind::link);
    EXPECT_EQ(ClipRules::kind(path + std::string(4097 - path.size(), 'p')), ClipKind::text);
    EXPECT_EQ(ClipRules::kind(path + std::string(1'000'000, 'p')), ClipKind::text);

    const std::size_t most = ClipRules::maxTextLength;
    EXPECT_TRUE(ClipRules::isRecordableText(times("\u00e9", most)));
    EXPECT_FALSE(ClipRules::isRecordableText(times("\u00e9", most + 1)));
    EXPECT_TRUE(ClipRules::isRecordableText(times("e\u0301", most)));
    EXPECT_FALSE(ClipRules::isRecordableText(times("e\u0301", most) + "x"));
    EXPECT_FALSE(ClipRules::isRecordableText(std::string(ClipRules::maxTextBytes + 1, 'a')));

    EXPECT_FALSE(isVerificationCode(std::string(200, '4'), "com.apple.MobileSMS"));
    EXPECT_FALSE(isVerificationCode("Your code is 482913 " + std::string(1'000'000, 'x'), std::nullopt));
}

TEST(ClipRules, FoldAndSearchWords)
{
    EXPECT_EQ(ClipRules::fold("CAFÉ"), "cafe");
    EXPECT_EQ(ClipRules::fold("ＡＢＣ１２３"), "abc123");
    EXPECT_EQ(ClipRules::searchWords("  Crème\tBRÛLÉE\n crème \u3000x"),
              (std::vector<std::string>{"creme", "brulee", "creme", "x"}));
    EXPECT_TRUE(ClipRules::searchWords(" \n\t ").empty());
}

TEST(ClipRules, AppRuleRawValues)
{
    for (const auto rule : allAppRules)
        EXPECT_EQ(appRuleFromRawValue(rawValue(rule)), rule);
    EXPECT_FALSE(appRuleFromRawValue("Skip"));
    EXPECT_EQ(rawValue(AppRule::hourly), "hourly");
}

} // namespace
} // namespace quillmere
