#include "core/history/ClipRules.h"
#include "core/support/Url.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(Url, ParsesOnlyWhatRfc3986Allows)
{
    struct Case {
        std::string text;
        bool parses;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"https://example.com/a%20b?q=%41#top", true},
        {"https://example.com/a:b@c!$&'()*+,;=-._~", true},
        {"https://example.com/?a=b/c?d#e/f?g", true},
        {"https://user:pw@example.com:8080/", true},
        {"https://example.com:/", true},
        {"http://[::1]:80/", true},
        {"http://[2001:db8::7]/", true},
        {"http://[::ffff:192.0.2.1]/", true},
        {"http://[v1.fe80::a+en1]/", true},
        {"http://192.0.2.1/", true},
        {"mailto:someone@example.com", true},
        {"urn:isbn:0451450523", true},
        {"relative/path?x", true},
        {"https://example.com/%zz", false},
        {"https://example.com/a%2", false},
        {"https://example.com/a%", false},
        {"https://example.com/<x>", false},
        {"https://example.com/a|b", false},
        {"https://example.com/{x}", false},
        {"https://example.com/^", false},
        {"https://example.com/\"", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/`", false},
        {"https://example.com/#a#b", false},
        {"https://example.com/?q=[1]", false},
        {"https://example.com/a b", false},
        {"https://example.com/\xC3\xA9", false},
        {"https://exa_mple.com%41/", true},
        {"https://exa[mple.com/", false},
        {"https://a@b@example.com/", false},
        {"https://example.com:8a/", false},
        {"http://[::1/", false},
        {"http://[1::2::3]/", false},
        {"http://[fe80::1%25en0]/", false},
        {"http://[example.com]/", false},
        {"1abc:x", false},
        {"a/b:c", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(url::parse(c.text).has_value(), c.parses) << c.text;
}

TEST(Url, KeepsItsPartsAsWritten)
{
    const auto parsed = url::parse("HTTPS://u@[::1]:8443/p%2Fq?a=1&b#f");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->scheme, "HTTPS");
    EXPECT_EQ(parsed->authority, "u@[::1]:8443");
    EXPECT_EQ(parsed->host, "::1");
    EXPECT_EQ(parsed->path, "/p%2Fq");
    EXPECT_EQ(parsed->query, "a=1&b");
    EXPECT_EQ(parsed->fragment, "f");
    EXPECT_EQ(parsed->toString(), "HTTPS://u@[::1]:8443/p%2Fq?a=1&b#f");
}

// The recording rules answer exactly what the parser answers for http(s).
TEST(Url, TheRecordingRulesUseTheSameParser)
{
    for (const char* text : {"https://example.com/%zz", "https://example.com/a%2", "https://example.com/<x>",
             "https://example.com/a|b", "https://example.com/{x}", "https://example.com/^", "https://example.com/\"",
             "https://example.com/#a#b", "https://[::1/", "https://a@b@example.com"}) {
        EXPECT_FALSE(ClipRules::webAddress(text)) << text;
        EXPECT_EQ(ClipRules::kind(text), ClipKind::text) << text;
    }
    const auto address = ClipRules::webAddress("https://[::1]:8443/a%20b?c=d#e");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->host, "::1");
}

} // namespace
} // namespace quillmere
