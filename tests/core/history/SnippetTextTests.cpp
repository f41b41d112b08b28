#include "core/history/SnippetText.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillmere {
namespace {

// 2025-03-01 09:30:00 UTC, a Saturday.
constexpr double kMoment = 1740821400.0;

SnippetText::Rendered render(std::string_view text, std::optional<std::string> clipboard = std::nullopt,
                             std::string_view locale = "en_US", std::string_view zone = "UTC")
{
    return SnippetText::render(text, kMoment, clipboard, locale, zone);
}

TEST(SnippetText, DatePlaceholdersFollowLocaleAndZone)
{
    struct Case {
        std::string text;
        std::string locale;
        std::string zone;
        std::string expected;
    };
    const Case cases[] = {
        {"{date}", "en_US", "UTC", "Mar 1, 2025"},
        {"{date}", "de_DE", "UTC", "01.03.2025"},
        {"{time}", "de_DE", "Europe/Berlin", "10:30"},
        {"{time}", "en_US", "UTC", "9:30\u202FAM"},
        {"{datetime}", "de_DE", "UTC", "01.03.2025, 09:30"},
        {"{date:yyyy-MM-dd HH:mm}", "en_US", "Asia/Tokyo", "2025-03-01 18:30"},
        {"{date:yyyy-MM-dd}", "en_US", "America/Los_Angeles", "2025-03-01"},
        {"{date:EEEE}", "de_DE", "UTC", "Samstag"},
        {"{Date:yyyy}", "en_US", "UTC", "{Date:yyyy}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c.text, std::nullopt, c.locale, c.zone).text, c.expected) << c.text << " " << c.locale;
}

TEST(SnippetText, OtherNamesAndBracesCopyThrough)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Hello {name}", "Hello {name}"},
        {"{}", "{}"},
        {"a { b", "a { b"},
        {"x {date", "x {date"},
        {"{{date}}", "{{date}}"},
        {"{DATE}", "{DATE}"},
        {"plain", "plain"},
        {"", ""},
        {"}{clipboard}", "}"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(render(text).text, expected) << text;
}

TEST(SnippetText, ClipboardIsInsertedUnscanned)
{
    EXPECT_EQ(render("{clipboard}"), (SnippetText::Rendered{"", 0}));
    EXPECT_EQ(render("[{clipboard}]", std::string("{date}")).text, "[{date}]");
}

TEST(SnippetText, CursorCountsCharactersAfterTheLastMark)
{
    struct Case {
        std::string text;
        std::optional<std::string> clipboard;
        std::string expected;
        int fromEnd;
    };
    const Case cases[] = {
        {"Dear {cursor},", std::nullopt, "Dear ,", 1},
        {"end{cursor}", std::nullopt, "end", 0},
        {"no mark", std::nullopt, "no mark", 0},
        {"{cursor}a{cursor}bc", std::nullopt, "abc", 2},
        {"{cursor}{clipboard}", std::string("e\xCC\x81\xF0\x9F\x91\x8D"), "e\xCC\x81\xF0\x9F\x91\x8D", 2},
        {"{cursor} {date:yyyy}", std::nullopt, " 2025", 5},
    };
    for (const auto& c : cases) {
        const auto rendered = render(c.text, c.clipboard);
        EXPECT_EQ(rendered.text, c.expected) << c.text;
        EXPECT_EQ(rendered.cursorFromEnd, c.fromEnd) << c.text;
    }
}

// Snippets inside the 10,000-character limit that once took minutes or
// gigabytes: each renders quickly within the bound.
TEST(SnippetText, LargeExpansionsStayBoundedAndQuick)
{
    struct Case {
        std::string name;
        std::string text;
        std::optional<std::string> clipboard;
    };
    auto repeated = [](std::string_view piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    const Case cases[] = {
        {"cursor after every clipboard", repeated("{clipboard}{cursor}", 526), std::string(100 * 1024, 'x')},
        {"clipboard many times", repeated("{clipboard}", 909), std::string(1024 * 1024, 'y')},
        {"many dates", repeated("{date}{date:yyyy-MM-dd}{time}", 300), std::nullopt},
        {"many cursors", repeated("ab{cursor}", 3000), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto rendered = render(c.text, c.clipboard);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LE(rendered.text.size(), SnippetText::maxRenderedBytes) << c.name;
        EXPECT_LT(elapsed, std::chrono::milliseconds(500)) << c.name;
    }
    EXPECT_EQ(render(repeated("ab{cursor}", 3000) + "cd").cursorFromEnd, 2);
}

TEST(SnippetText, ExpansionPastTheBoundIsCutAtAWholeCharacter)
{
    // Two-byte characters with an odd bound left for them.
    const std::string clipboard(SnippetText::maxRenderedBytes, 'a');
    const auto rendered = render("x{clipboard}{cursor}tail", std::string("\xC3\xA9") + clipboard);
    EXPECT_EQ(rendered.text.size(), SnippetText::maxRenderedBytes);
    EXPECT_EQ(rendered.text.substr(0, 3), "x\xC3\xA9");
    EXPECT_EQ(rendered.cursorFromEnd, 0);

    const std::string odd(SnippetText::maxRenderedBytes - 2, 'b');
    const auto cut = render("{clipboard}\xC3\xA9\xC3\xA9", odd + "c");
    EXPECT_EQ(cut.text, odd + "c");
}

} // namespace
} // namespace quillmere
