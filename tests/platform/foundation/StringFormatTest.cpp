#include "platform/foundation/StringFormat.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmere {
namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArgument> arguments;
    const char* expected;
};

TEST(StringFormat, FormatsLikePrintfWithTheLocalesDecimalSeparator)
{
    const NumberStyle german{","};
    const std::vector<FormatCase> cases{
        {"100%%", {}, "100%"},
        {"plain text", {}, "plain text"},
        {"Copied %@", {std::string("Grüße")}, "Copied Grüße"},
        {"%d items", {std::int64_t{1234567}}, "1234567 items"},
        {"%ld/%lld", {std::int64_t{-3}, std::int64_t{4}}, "-3/4"},
        {"%.2f", {1.5}, "1,50"},
        {"%f", {2.0}, "2,000000"},
        {"%.0f s", {2.5}, "2 s"},
        {"%5.1f|", {-3.14159}, " -3,1|"},
        {"%03d", {std::int64_t{7}}, "007"},
        {"%-4d|", {std::int64_t{7}}, "7   |"},
        {"%x %X %#x", {std::int64_t{255}, std::int64_t{255}, std::int64_t{255}}, "ff FF 0xff"},
        {"%2$@ then %1$@", {std::string("a"), std::string("b")}, "b then a"},
        {"%@ of %@", {std::int64_t{3}, 2.5}, "3 of 2.5"},
        {"%d", {7.9}, "7"},
        {"%.1f", {std::int64_t{3}}, "3,0"},
        {"%g", {0.5}, "0,5"},
        {"%c", {std::int64_t{0x4F60}}, "你"},
        {"%5@|", {std::string("ab")}, "   ab|"},
        // A missing argument or an unknown kind is written out, never read past the end.
        {"%@ and %@", {std::string("one")}, "one and %@"},
        {"%k", {std::int64_t{1}}, "%k"},
        {"ends with %", {}, "ends with %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatString(c.format, c.arguments, german), c.expected) << c.format;
}

TEST(StringFormat, NumberStylesComeFromTheLocale)
{
    EXPECT_EQ(NumberStyle::forLocale("de").decimalSeparator, ",");
    EXPECT_EQ(NumberStyle::forLocale("de_DE").decimalSeparator, ",");
    EXPECT_EQ(NumberStyle::forLocale("en").decimalSeparator, ".");
    EXPECT_EQ(NumberStyle::forLocale("ja").decimalSeparator, ".");
    const std::vector<FormatArgument> half{1.5};
    EXPECT_EQ(formatString("%.2f", half, NumberStyle::forLocale("en")), "1.50");
}

TEST(StringFormat, TheSystemsNumberStyleFollowsTheNumericLocaleNotTheMessagesOne)
{
    struct Case {
        const char* all;
        const char* numeric;
        const char* messages;
        const char* lang;
        const char* separator;
    };
    const std::vector<Case> cases{
        {nullptr, "de_DE.UTF-8", nullptr, "en_US.UTF-8", ","},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "."},
        {"en_US.UTF-8", "de_DE.UTF-8", nullptr, nullptr, "."},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", ","},
        {nullptr, nullptr, "de_DE.UTF-8", "C.UTF-8", "."},
    };
    for (const auto& c : cases) {
        testing::ScopedEnv all("LC_ALL", c.all);
        testing::ScopedEnv numeric("LC_NUMERIC", c.numeric);
        testing::ScopedEnv messages("LC_MESSAGES", c.messages);
        testing::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(NumberStyle::forLocale("").decimalSeparator, c.separator)
            << (c.numeric ? c.numeric : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

} // namespace
} // namespace quillmere
