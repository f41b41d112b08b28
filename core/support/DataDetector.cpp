#include "core/support/DataDetector.h"

#include "core/support/DateFinder.h"
#include "core/support/Utf8.h"

#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace quillmere::detect {

namespace {

constexpr int kMaxPhoneTries = 64;

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

char lower(char c)
{
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

// ---- links and e-mail addresses ------------------------------------------

const std::unordered_set<std::string_view>& knownTopLevelDomains()
{
    static const std::unordered_set<std::string_view> domains{"com", "org", "net", "edu", "gov", "mil", "int",
        "info", "biz", "io", "co", "app", "dev", "ai", "me", "tv", "us", "uk", "de", "fr", "jp", "cn", "ru", "it",
        "es", "nl", "ch", "at", "be", "se", "no", "dk", "fi", "pl", "ca", "au", "nz", "br", "in", "kr", "tw", "hk",
        "eu", "xyz", "online", "site", "tech", "store", "blog", "news", "cloud", "page"};
    return domains;
}

bool isLinkCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && std::string_view("<>\"`{}|\\^").find(c) == std::string_view::npos;
}

bool isLabelCharacter(char c)
{
    return isAlpha(c) || isDigit(c) || c == '-';
}

bool isEmailLocalCharacter(char c)
{
    return isAlpha(c) || isDigit(c) || std::string_view("._%+-").find(c) != std::string_view::npos;
}

// A link may not start in the middle of a word or an address.
bool isBoundary(std::string_view text, std::size_t i)
{
    if (i == 0)
        return true;
    const char before = text[i - 1];
    return !(isAlpha(before) || isDigit(before) || std::string_view("._-@+%/:").find(before) != std::string_view::npos);
}

// The end of a run of link characters, without trailing punctuation or an
// unbalanced closing bracket.
std::size_t linkEnd(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isLinkCharacter(text[end]))
        ++end;
    while (end > from) {
        const char last = text[end - 1];
        const auto run = text.substr(from, end - from);
        const bool unbalanced = (last == ')' && std::count(run.begin(), run.end(), '(') < std::count(run.begin(), run.end(), ')'))
            || (last == ']' && std::count(run.begin(), run.end(), '[') < std::count(run.begin(), run.end(), ']'));
        if (std::string_view(".,;:!?'").find(last) == std::string_view::npos && !unbalanced)
            break;
        --end;
    }
    return end;
}

// Labels separated by dots from `from`; returns the end and the last label.
std::size_t domainEnd(std::string_view text, std::size_t from, std::string_view& lastLabel, int& labels)
{
    std::size_t i = from;
    labels = 0;
    std::size_t end = from;
    while (true) {
        const std::size_t start = i;
        while (i < text.size() && isLabelCharacter(text[i]))
            ++i;
        if (i == start)
            break;
        ++labels;
        lastLabel = text.substr(start, i - start);
        end = i;
        if (i + 1 < text.size() && text[i] == '.' && isLabelCharacter(text[i + 1]))
            ++i;
        else
            break;
    }
    return end;
}

std::optional<Match> schemeLinkAt(std::string_view text, std::size_t i)
{
    if (!isAlpha(text[i]))
        return std::nullopt;
    std::size_t j = i + 1;
    while (j < text.size() && (isAlpha(text[j]) || isDigit(text[j]) || text[j] == '+' || text[j] == '-' || text[j] == '.'))
        ++j;
    if (text.substr(j, 3) != "://")
        return std::nullopt;
    const std::size_t end = linkEnd(text, j + 3);
    if (end <= j + 3 || !isLabelCharacter(text[j + 3]))
        return std::nullopt;
    return Match{Kind::link, i, end - i, std::string(text.substr(i, end - i))};
}

std::optional<Match> emailAt(std::string_view text, std::size_t i)
{
    std::size_t j = i;
    while (j < text.size() && isEmailLocalCharacter(text[j]))
        ++j;
    if (j == i || j >= text.size() || text[j] != '@')
        return std::nullopt;
    std::string_view topLevel;
    int labels = 0;
    const std::size_t end = domainEnd(text, j + 1, topLevel, labels);
    if (labels < 2 || topLevel.size() < 2 || !std::all_of(topLevel.begin(), topLevel.end(), isAlpha))
        return std::nullopt;
    return Match{Kind::link, i, end - i, "mailto:" + std::string(text.substr(i, end - i))};
}

std::optional<Match> bareDomainAt(std::string_view text, std::size_t i)
{
    std::string_view topLevel;
    int labels = 0;
    const std::size_t hostEnd = domainEnd(text, i, topLevel, labels);
    if (labels < 2)
        return std::nullopt;
    const bool www = lowered(text.substr(i, 4)) == "www.";
    if (!www && !knownTopLevelDomains().contains(lowered(topLevel)))
        return std::nullopt;
    if (hostEnd < text.size() && (text[hostEnd] == '@' || isLabelCharacter(text[hostEnd])))
        return std::nullopt;
    std::size_t end = hostEnd;
    if (end < text.size() && (text[end] == '/' || text[end] == '?' || text[end] == '#' || text[end] == ':'))
        end = std::max(end, linkEnd(text, end));
    return Match{Kind::link, i, end - i, "http://" + std::string(text.substr(i, end - i))};
}

void findLinks(std::string_view text, std::vector<Match>& out)
{
    for (std::size_t i = 0; i < text.size();) {
        if (!isBoundary(text, i)) {
            ++i;
            continue;
        }
        auto match = schemeLinkAt(text, i);
        if (!match)
            match = emailAt(text, i);
        if (!match)
            match = bareDomainAt(text, i);
        if (match) {
            i = match->offset + match->length;
            out.push_back(std::move(*match));
        } else {
            ++i;
        }
    }
}

// ---- phone numbers ---------------------------------------------------------

void findPhoneNumbers(std::string_view text, std::string_view region, std::vector<Match>& out)
{
    using namespace i18n::phonenumbers;
    const std::string input(text);
    PhoneNumberMatcher matcher(*PhoneNumberUtil::GetInstance(), input, std::string(region),
        PhoneNumberMatcher::VALID, kMaxPhoneTries);
    std::size_t searchFrom = 0;
    PhoneNumberMatch match;
    while (matcher.HasNext() && matcher.Next(&match)) {
        const auto& raw = match.raw_string();
        const auto at = input.find(raw, searchFrom);
        if (raw.empty() || at == std::string::npos)
            continue;
        searchFrom = at + raw.size();
        out.push_back({Kind::phoneNumber, at, raw.size(), raw});
    }
}

// ---- postal addresses ------------------------------------------------------

struct Word {
    std::string_view text; // without a trailing comma
    std::size_t offset = 0;
    bool commaAfter = false;
};

std::vector<Word> words(std::string_view text)
{
    std::vector<Word> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::string_view(" \t\r\n,").find(text[i]) != std::string_view::npos) {
            if (text[i] == ',' && !out.empty())
                out.back().commaAfter = true;
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && std::string_view(" \t\r\n,").find(text[i]) == std::string_view::npos)
            ++i;
        if (i > start)
            out.push_back({text.substr(start, i - start), start, false});
    }
    return out;
}

bool isHouseNumber(std::string_view word)
{
    std::size_t digits = 0;
    while (digits < word.size() && isDigit(word[digits]))
        ++digits;
    return digits >= 1 && digits <= 6 && word.size() - digits <= 1 && (digits == word.size() || isAlpha(word.back()));
}

bool isAllDigits(std::string_view word, std::size_t minimum, std::size_t maximum)
{
    return word.size() >= minimum && word.size() <= maximum && std::all_of(word.begin(), word.end(), isDigit);
}

bool isCapitalized(std::string_view word)
{
    if (word.empty())
        return false;
    // A capital ASCII letter, or any non-ASCII start ("Überlingen").
    return isUpper(word[0]) || static_cast<unsigned char>(word[0]) >= 0x80;
}

bool isOrdinal(std::string_view word)
{
    const auto l = lowered(word);
    std::size_t digits = 0;
    while (digits < l.size() && isDigit(l[digits]))
        ++digits;
    const auto suffix = std::string_view(l).substr(digits);
    return digits > 0 && (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th");
}

bool isStreetSuffix(std::string_view word)
{
    static const std::unordered_set<std::string_view> suffixes{"street", "st", "avenue", "ave", "road", "rd",
        "boulevard", "blvd", "lane", "ln", "drive", "dr", "way", "court", "ct", "place", "pl", "loop", "parkway",
        "pkwy", "highway", "hwy", "circle", "cir", "terrace", "ter", "square", "sq", "trail", "trl", "plaza", "alley"};
    if (!word.empty() && word.back() == '.')
        word.remove_suffix(1);
    return suffixes.contains(lowered(word));
}

bool isStateCode(std::string_view word)
{
    static const std::unordered_set<std::string_view> states{"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC",
        "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
        "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT",
        "VT", "VA", "WA", "WV", "WI", "WY"};
    return states.contains(word);
}

bool isZipCode(std::string_view word)
{
    return isAllDigits(word, 5, 5)
        || (word.size() == 10 && word[5] == '-' && isAllDigits(word.substr(0, 5), 5, 5) && isAllDigits(word.substr(6), 4, 4));
}

bool isGermanStreet(std::string_view word)
{
    static constexpr std::array<std::string_view, 11> endings{
        "straße", "strasse", "str.", "weg", "platz", "allee", "gasse", "ring", "damm", "ufer", "chaussee"};
    const auto l = lowered(word);
    return isCapitalized(word)
        && std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return l.ends_with(e); });
}

// "1 Infinite Loop, Cupertino, CA 95014": returns the index of the last word.
std::optional<std::size_t> usAddressAt(const std::vector<Word>& w, std::size_t i)
{
    if (!isHouseNumber(w[i].text) || w[i].commaAfter)
        return std::nullopt;
    std::size_t j = i + 1;
    std::size_t names = 0;
    while (j < w.size() && names < 5 && !isStreetSuffix(w[j].text)
        && (isCapitalized(w[j].text) || isOrdinal(w[j].text)) && !w[j].commaAfter) {
        ++j;
        ++names;
    }
    if (names == 0 || j >= w.size() || !isStreetSuffix(w[j].text))
        return std::nullopt;
    ++j;
    // An optional unit such as "Suite 100" or "Apt 4B".
    static const std::unordered_set<std::string_view> units{"apt", "apt.", "suite", "ste", "ste.", "unit", "#"};
    if (j + 1 < w.size() && units.contains(lowered(w[j].text)))
        j += 2;
    std::size_t city = 0;
    while (j < w.size() && city < 3 && isCapitalized(w[j].text) && !isStateCode(w[j].text)) {
        ++j;
        ++city;
        if (w[j - 1].commaAfter)
            break;
    }
    if (city == 0 || j + 1 >= w.size() || !isStateCode(w[j].text) || !isZipCode(w[j + 1].text))
        return std::nullopt;
    return j + 1;
}

// "Hauptstraße 5, 10115 Berlin".
std::optional<std::size_t> germanAddressAt(const std::vector<Word>& w, std::size_t i)
{
    if (!isGermanStreet(w[i].text))
        return std::nullopt;
    std::size_t j = i + 1;
    if (j >= w.size() || !isHouseNumber(w[j].text))
        return std::nullopt;
    ++j;
    if (j + 1 >= w.size() || !isAllDigits(w[j].text, 4, 5) || !isCapitalized(w[j + 1].text))
        return std::nullopt;
    return j + 1;
}

void findAddresses(std::string_view text, std::vector<Match>& out)
{
    const auto w = words(text);
    for (std::size_t i = 0; i < w.size(); ++i) {
        auto last = usAddressAt(w, i);
        if (!last)
            last = germanAddressAt(w, i);
        if (!last)
            continue;
        const std::size_t begin = w[i].offset;
        const std::size_t end = w[*last].offset + w[*last].text.size();
        out.push_back({Kind::address, begin, end - begin, std::string(text.substr(begin, end - begin))});
        i = *last;
    }
}

} // namespace

std::vector<Match> matches(std::string_view text, std::string_view region, Kinds kinds)
{
    if (text.size() > maxScannedBytes || !utf8::isValid(text))
        return {};
    std::vector<Match> found;
    findAddresses(text, found);
    findLinks(text, found);
    findPhoneNumbers(text, region, found);
    if (kinds.dates)
        for (const DateMatch& date : dates(text))
            found.push_back({Kind::date, date.offset, date.length, std::string(text.substr(date.offset, date.length))});
    // Earlier first; at one place the longer match; a match inside an
    // accepted one is dropped.
    std::stable_sort(found.begin(), found.end(), [](const Match& a, const Match& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.length > b.length;
    });
    std::vector<Match> out;
    std::size_t coveredUntil = 0;
    for (auto& match : found) {
        if (!out.empty() && match.offset < coveredUntil)
            continue;
        coveredUntil = match.offset + match.length;
        out.push_back(std::move(match));
    }
    return out;
}

} // namespace quillmere::detect
