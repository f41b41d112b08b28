#include "core/support/DateFinder.h"

#include <array>
#include <optional>

namespace quillmere::detect {

namespace {

constexpr int earliestYear = 1000;
constexpr int latestYear = 2999;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSeparator(char c)
{
    return c == '.' || c == '-' || c == '/' || c == ':';
}

// A date starts neither inside a word nor inside a run of numbers such as
// "1.12.05.2024" or "10:12/05/2024".
bool startsClear(std::string_view text, std::size_t i)
{
    if (i == 0)
        return true;
    const char before = text[i - 1];
    if (isLetter(before) || isDigit(before))
        return false;
    return !(isSeparator(before) && i >= 2 && isDigit(text[i - 2]));
}

bool endsClear(std::string_view text, std::size_t end)
{
    if (end >= text.size())
        return true;
    const char after = text[end];
    if (isLetter(after) || isDigit(after))
        return false;
    return !(isSeparator(after) && end + 1 < text.size() && isDigit(text[end + 1]));
}

struct Number {
    int value = 0;
    std::size_t digits = 0;
    std::size_t end = 0;
};

// The whole run of digits at i, when it has from `fewest` to `most` digits.
std::optional<Number> numberAt(std::string_view text, std::size_t i, std::size_t fewest, std::size_t most)
{
    std::size_t j = i;
    int value = 0;
    while (j < text.size() && isDigit(text[j]) && j - i <= most) {
        value = value * 10 + (text[j] - '0');
        ++j;
    }
    const std::size_t digits = j - i;
    if (digits < fewest || digits > most || (j < text.size() && isDigit(text[j])))
        return std::nullopt;
    return Number{value, digits, j};
}

std::size_t spacesFrom(std::string_view text, std::size_t i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Without a year, February has its 29th.
bool exists(int day, int month, std::optional<int> year)
{
    static constexpr std::array<int, 12> lengths{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    if (month == 2 && year && !isLeap(*year))
        return day <= 28;
    return day <= lengths[static_cast<std::size_t>(month - 1)];
}

bool inRange(int year)
{
    return year >= earliestYear && year <= latestYear;
}

// A word of letters at i, lower-cased, with the German letters of two bytes
// ("März") kept whole; none when i holds no letter.
struct Word {
    std::string lowered;
    std::size_t end = 0;
};

std::optional<Word> wordAt(std::string_view text, std::size_t i)
{
    if (i >= text.size() || !isLetter(text[i]))
        return std::nullopt;
    Word word;
    std::size_t j = i;
    while (j < text.size()) {
        const char c = text[j];
        if (isLetter(c)) {
            word.lowered += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            ++j;
        } else if (static_cast<unsigned char>(c) == 0xC3 && j + 1 < text.size()
                   && (static_cast<unsigned char>(text[j + 1]) & 0xC0) == 0x80) {
            auto second = static_cast<unsigned char>(text[j + 1]);
            if (second >= 0x80 && second <= 0x9E && second != 0x97) // capital to small
                second = static_cast<unsigned char>(second + 0x20);
            word.lowered += c;
            word.lowered += static_cast<char>(second);
            j += 2;
        } else {
            break;
        }
    }
    word.end = j;
    return word;
}

bool capitalised(std::string_view text, std::size_t i)
{
    return i < text.size() && text[i] >= 'A' && text[i] <= 'Z';
}

struct MonthName {
    std::string_view name;
    int month;
    bool abbreviated;
};

std::optional<MonthName> monthNamed(std::string_view lowered)
{
    static constexpr std::array<MonthName, 38> names{{
        {"january", 1, false}, {"jan", 1, true}, {"januar", 1, false}, {"jänner", 1, false},
        {"february", 2, false}, {"feb", 2, true}, {"februar", 2, false}, {"febr", 2, true},
        {"march", 3, false}, {"mar", 3, true}, {"märz", 3, false}, {"maerz", 3, false}, {"mär", 3, true},
        {"april", 4, false}, {"apr", 4, true},
        {"may", 5, false}, {"mai", 5, false},
        {"june", 6, false}, {"jun", 6, true}, {"juni", 6, false},
        {"july", 7, false}, {"jul", 7, true}, {"juli", 7, false},
        {"august", 8, false}, {"aug", 8, true},
        {"september", 9, false}, {"sep", 9, true}, {"sept", 9, true},
        {"october", 10, false}, {"oct", 10, true}, {"oktober", 10, false}, {"okt", 10, true},
        {"november", 11, false}, {"nov", 11, true},
        {"december", 12, false}, {"dec", 12, true}, {"dezember", 12, false}, {"dez", 12, true},
    }};
    for (const MonthName& name : names)
        if (name.name == lowered)
            return name;
    return std::nullopt;
}

bool isWeekday(std::string_view lowered)
{
    static constexpr std::array<std::string_view, 25> names{
        "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday",
        "mon", "tue", "tues", "wed", "thu", "thur", "thurs", "fri", "sat", "sun",
        "montag", "dienstag", "mittwoch", "donnerstag", "freitag", "samstag", "sonnabend", "sonntag"};
    for (std::string_view name : names)
        if (name == lowered)
            return true;
    return false;
}

// After an abbreviated month name its full stop belongs to it.
std::size_t monthEnd(std::string_view text, const Word& word, const MonthName& month)
{
    return month.abbreviated && word.end < text.size() && text[word.end] == '.' ? word.end + 1 : word.end;
}

// "st", "nd", "rd" or "th" after a day's number, as a word's end.
std::size_t ordinalEnd(std::string_view text, std::size_t i)
{
    const auto word = wordAt(text, i);
    if (word && (word->lowered == "st" || word->lowered == "nd" || word->lowered == "rd" || word->lowered == "th"))
        return word->end;
    return i;
}

struct Year {
    int value = 0;
    std::size_t end = 0;
};

// ", 2024" or " 2024" after a day or a month.
std::optional<Year> yearAfter(std::string_view text, std::size_t i)
{
    std::size_t j = i;
    if (j < text.size() && text[j] == ',')
        ++j;
    const std::size_t k = spacesFrom(text, j);
    if (k == i)
        return std::nullopt;
    const auto year = numberAt(text, k, 4, 4);
    if (!year || !inRange(year->value) || !endsClear(text, year->end))
        return std::nullopt;
    return Year{year->value, year->end};
}

// 2024-05-12, 2024/5/12, 12.05.2024, 12.5.24, 5/12/2024, 12-05-24.
std::optional<std::size_t> numericAt(std::string_view text, std::size_t i)
{
    const auto first = numberAt(text, i, 1, 4);
    if (!first || first->digits == 3 || first->end >= text.size())
        return std::nullopt;
    const char separator = text[first->end];
    if (separator != '-' && separator != '.' && separator != '/')
        return std::nullopt;
    const auto second = numberAt(text, first->end + 1, 1, 2);
    if (!second || second->end >= text.size() || text[second->end] != separator)
        return std::nullopt;
    const auto third = numberAt(text, second->end + 1, 1, 4);
    if (!third || !endsClear(text, third->end))
        return std::nullopt;
    if (first->digits == 4) {
        const bool fits = third->digits <= 2 && inRange(first->value) && exists(third->value, second->value, first->value);
        return fits ? std::optional(third->end) : std::nullopt;
    }
    if (third->digits != 2 && third->digits != 4)
        return std::nullopt;
    if (third->digits == 4 && !inRange(third->value))
        return std::nullopt;
    const int year = third->digits == 2 ? 2000 + third->value : third->value;
    // Dots write the day first; slashes and dashes either way round.
    const bool dayFirst = exists(first->value, second->value, year);
    const bool monthFirst = separator != '.' && exists(second->value, first->value, year);
    return dayFirst || monthFirst ? std::optional(third->end) : std::nullopt;
}

// May 12, May 12th 2024, Dec. 3, 2024, March 2025.
std::optional<std::size_t> monthFirstAt(std::string_view text, std::size_t i)
{
    const auto word = wordAt(text, i);
    const auto month = word && capitalised(text, i) ? monthNamed(word->lowered) : std::nullopt;
    if (!month)
        return std::nullopt;
    const std::size_t after = monthEnd(text, *word, *month);
    const std::size_t k = spacesFrom(text, after);
    if (k == after)
        return std::nullopt;
    if (const auto day = numberAt(text, k, 1, 2)) {
        const std::size_t end = ordinalEnd(text, day->end);
        if (!endsClear(text, end))
            return std::nullopt;
        const auto year = yearAfter(text, end);
        if (!exists(day->value, month->month, year ? std::optional(year->value) : std::nullopt))
            return std::nullopt;
        return year ? year->end : end;
    }
    const auto year = numberAt(text, k, 4, 4);
    if (year && inRange(year->value) && endsClear(text, year->end))
        return year->end;
    return std::nullopt;
}

// 12 May, 12th of May 2024, 12. Mai 2024, 3. Okt.
std::optional<std::size_t> dayFirstAt(std::string_view text, std::size_t i)
{
    const auto day = numberAt(text, i, 1, 2);
    if (!day)
        return std::nullopt;
    std::size_t j = day->end;
    if (j < text.size() && text[j] == '.')
        ++j;
    else
        j = ordinalEnd(text, j);
    std::size_t k = spacesFrom(text, j);
    if (k == j)
        return std::nullopt;
    if (const auto of = wordAt(text, k); of && of->lowered == "of") {
        const std::size_t next = spacesFrom(text, of->end);
        if (next == of->end)
            return std::nullopt;
        k = next;
    }
    const auto word = wordAt(text, k);
    const auto month = word && capitalised(text, k) ? monthNamed(word->lowered) : std::nullopt;
    if (!month)
        return std::nullopt;
    const std::size_t end = monthEnd(text, *word, *month);
    const auto year = yearAfter(text, end);
    if (!exists(day->value, month->month, year ? std::optional(year->value) : std::nullopt))
        return std::nullopt;
    return year ? year->end : end;
}

// Just past a sign that follows a number in a Chinese or Japanese date,
// with spaces before it allowed (a reader may put them between the signs).
std::optional<std::size_t> signAfter(std::string_view text, std::size_t i, std::string_view sign)
{
    const std::size_t at = spacesFrom(text, i);
    if (text.substr(at, sign.size()) != sign)
        return std::nullopt;
    return at + sign.size();
}

// 2024年5月12日, 5月12日, 2024年5月; 号 for the day as Chinese speech writes it.
std::optional<std::size_t> hanAt(std::string_view text, std::size_t i)
{
    static constexpr std::string_view yearSign = "\xE5\xB9\xB4";   // 年
    static constexpr std::string_view monthSign = "\xE6\x9C\x88";  // 月
    static constexpr std::string_view daySign = "\xE6\x97\xA5";    // 日
    static constexpr std::string_view numberSign = "\xE5\x8F\xB7"; // 号
    std::optional<int> year;
    std::size_t k = i;
    if (const auto written = numberAt(text, i, 4, 4)) {
        const auto after = signAfter(text, written->end, yearSign);
        if (!after || !inRange(written->value))
            return std::nullopt;
        year = written->value;
        k = spacesFrom(text, *after);
    }
    const auto month = numberAt(text, k, 1, 2);
    const auto afterMonth = month ? signAfter(text, month->end, monthSign) : std::nullopt;
    if (!afterMonth || month->value < 1 || month->value > 12)
        return std::nullopt;
    if (const auto day = numberAt(text, spacesFrom(text, *afterMonth), 1, 2))
        for (std::string_view sign : {daySign, numberSign})
            if (const auto afterDay = signAfter(text, day->end, sign); afterDay && exists(day->value, month->value, year))
                return afterDay;
    // A month of a year is a date too; a month alone is not.
    return year ? afterMonth : std::nullopt;
}

std::optional<std::size_t> dateAt(std::string_view text, std::size_t i)
{
    if (auto end = hanAt(text, i))
        return end;
    if (auto end = numericAt(text, i))
        return end;
    if (auto end = monthFirstAt(text, i))
        return end;
    return dayFirstAt(text, i);
}

// "Monday, May 12", "Montag, 12. Mai 2024", "Fri 12/05/2024".
std::optional<std::size_t> withWeekdayAt(std::string_view text, std::size_t i)
{
    const auto word = wordAt(text, i);
    if (!word || !capitalised(text, i) || !isWeekday(word->lowered))
        return std::nullopt;
    std::size_t j = word->end;
    if (j < text.size() && (text[j] == ',' || text[j] == '.'))
        ++j;
    const std::size_t k = spacesFrom(text, j);
    if (k == word->end)
        return std::nullopt;
    return dateAt(text, k);
}

} // namespace

std::vector<DateMatch> dates(std::string_view text)
{
    std::vector<DateMatch> found;
    for (std::size_t i = 0; i < text.size();) {
        std::optional<std::size_t> end;
        if (startsClear(text, i)) {
            end = withWeekdayAt(text, i);
            if (!end)
                end = dateAt(text, i);
        }
        if (end) {
            found.push_back({i, *end - i});
            i = *end;
        } else {
            ++i;
        }
    }
    return found;
}

} // namespace quillmere::detect
