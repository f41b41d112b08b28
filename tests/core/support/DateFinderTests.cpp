#include "core/support/DataDetector.h"
#include "core/support/DateFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmere {
namespace {

// The dates found, as the text shows them.
std::vector<std::string> found(const std::string& text)
{
    std::vector<std::string> out;
    for (const detect::DateMatch& date : detect::dates(text))
        out.push_back(text.substr(date.offset, date.length));
    return out;
}

struct DateCase {
    const char* text;
    std::vector<std::string> dates;
};

TEST(DateFinder, FindsDatesAsTheyAreWrittenAndNothingThatOnlyLooksLikeOne)
{
    const std::vector<DateCase> cases{
        // Numbers.
        {"Due 2024-05-12.", {"2024-05-12"}},
        {"Stand: 12.05.2024, Seite 2", {"12.05.2024"}},
        {"am 1.2.24 und 29.02.2024", {"1.2.24", "29.02.2024"}},
        {"5/12/2024 or 12/5/24", {"5/12/2024", "12/5/24"}},
        {"2024/5/12", {"2024/5/12"}},
        {"13/25/2024 31.04.2024 29.02.2023 2024-13-01 30.02.", {}},
        {"version 1.2.3, 10.0.2.15, 192.168.1.20, 1.12.05.2024", {}},
        {"call 555-12-34 or 12-34-56", {}},
        {"at 10:30 on 2024-05-12T10:30", {}},
        // Month names.
        {"Meet on May 12, 2024 at noon", {"May 12, 2024"}},
        {"Sent Dec. 3rd 2024 and Jan 5", {"Dec. 3rd 2024", "Jan 5"}},
        {"the 21st of March, 2025", {"21st of March, 2025"}},
        {"12 May 2024 / 1 Sept", {"12 May 2024", "1 Sept"}},
        {"Monday, May 12 and Fri 12/05/2024", {"Monday, May 12", "Fri 12/05/2024"}},
        {"Montag, 12. Mai 2024 oder 3. März", {"Montag, 12. Mai 2024", "3. März"}},
        {"Termin: 24. DEZEMBER", {"24. DEZEMBER"}},
        {"Released March 2025.", {"March 2025"}},
        {"February 30 and April 31st", {}},
        {"it may 5 times, in may 2024", {}},
        {"Mayday 12, Marching 3", {}},
        {"May 12:30", {}},
        // Chinese and Japanese.
        {"会议在2024年5月12日举行", {"2024年5月12日"}},
        {"5月12日（月）と 2024 年 5 月", {"5月12日", "2024 年 5 月"}},
        {"六一是6月1号", {"6月1号"}},
        {"13月1日 2月30日 5月", {}},
        {"", {}},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(found(c.text), c.dates) << c.text;
}

TEST(DataDetector, LooksForDatesOnlyWhenAskedAndLetsAnEarlierLinkKeepItsOwn)
{
    const std::string text = "See example.com/2024-05-12 on 12.05.2024 or call +1 650-253-0000";
    const auto without = detect::matches(text);
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(without[0].kind, detect::Kind::link);
    EXPECT_EQ(without[1].kind, detect::Kind::phoneNumber);

    const auto with = detect::matches(text, "US", {.dates = true});
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with[0], (detect::Match{detect::Kind::link, 4, 22, "http://example.com/2024-05-12"}));
    EXPECT_EQ(with[1], (detect::Match{detect::Kind::date, 30, 10, "12.05.2024"}));
    EXPECT_EQ(with[2].kind, detect::Kind::phoneNumber);
    EXPECT_EQ(with[2].value, "+1 650-253-0000");
}

} // namespace
} // namespace quillmere
