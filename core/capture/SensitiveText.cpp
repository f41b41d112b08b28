#include "core/capture/SensitiveText.h"

#include "core/capture/SensitiveTextChecks.h"
#include "core/support/IcuRegex.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace quillmere::SensitiveText {
namespace {

// How a pattern is run over the text. Every pattern whose leading part is
// an unbounded character run is arranged so that each run is entered at
// most once; otherwise a long run with no match would be rescanned from
// every one of its positions.
enum class Scan {
    // An ordinary left-to-right search.
    plain,
    // `regex` refuses to start inside its own leading run, `plainForm` does
    // not; see runLedMatches.
    runStarts,
    // `starts` finds candidate positions; after the full pattern fails at
    // one, the rest of the run it began in (characters of `run`) is skipped,
    // since every later start in that run fails the same way.
    skipFailedRuns,
    // Only the positions `candidates` lists (a superset of where a match can
    // begin) are tried, in order, each anchored.
    candidateStarts,
};

struct Pattern {
    IcuRegex regex;
    Scan scan = Scan::plain;
    const IcuRegex* starts = nullptr;
    bool (*inRun)(char16_t) = nullptr;
    std::vector<int32_t> (*candidates)(std::u16string_view) = nullptr;
    const IcuRegex* plainForm = nullptr;
};

bool isBase64UrlChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'
        || c == u'-';
}

// A labelled value needs a label, optional white space and then a colon or
// equals sign. Labels are 2 to 8 UTF-16 units long (case folding included),
// so they can only begin shortly before the white space ahead of a separator.
std::vector<int32_t> labelStarts(std::u16string_view text)
{
    constexpr int32_t kShortestLabel = 2;
    constexpr int32_t kLongestLabel = 8;
    std::vector<int32_t> starts;
    int32_t lastAdded = -1;
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text[static_cast<std::size_t>(i)];
        if (c != u':' && c != u'=' && c != u'：')
            continue;
        int32_t labelEnd = i;
        while (labelEnd > 0 && u_isUWhiteSpace(text[static_cast<std::size_t>(labelEnd - 1)]))
            --labelEnd;
        for (int32_t s = std::max(labelEnd - kLongestLabel, lastAdded + 1); s <= labelEnd - kShortestLabel; ++s)
            starts.push_back(lastAdded = s);
    }
    return starts;
}

// Where a number-led pattern may begin: a character it can start with that
// does not follow a digit (or another character the pattern refuses there),
// with at least `minDigits` digits among the next `window` units, the
// pattern's longest match. Everything else would fail anyway. A lead
// surrogate counts as a possible digit and the window is measured generously
// (two units a character), so digits beyond the BMP are never missed.
struct NumberLed {
    std::u16string_view firstChars; // empty: any digit
    bool (*refusedBefore)(UChar32);
    int32_t minDigits;
    int32_t window;
    int32_t leadingDigits; // needed in a row when the start is a digit
};

bool mayBeDigit(char16_t unit) { return u_isdigit(unit) || U16_IS_LEAD(unit); }

std::vector<int32_t> numberLedStarts(std::u16string_view text, const NumberLed& rule)
{
    const auto length = static_cast<int32_t>(text.size());
    const bool wide = std::any_of(text.begin(), text.end(), [](char16_t u) { return U16_IS_SURROGATE(u); });
    const int32_t window = wide ? 2 * rule.window : rule.window;
    std::vector<int32_t> digitsBefore(text.size() + 1, 0);
    for (int32_t i = 0; i < length; ++i)
        digitsBefore[static_cast<std::size_t>(i) + 1] =
            digitsBefore[static_cast<std::size_t>(i)] + (mayBeDigit(text[static_cast<std::size_t>(i)]) ? 1 : 0);
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text[static_cast<std::size_t>(i)];
        if (!mayBeDigit(c) && rule.firstChars.find(c) == std::u16string_view::npos)
            continue;
        if (i > 0 && rule.refusedBefore(text[static_cast<std::size_t>(i) - 1]))
            continue;
        const auto windowEnd = static_cast<std::size_t>(std::min(length, i + window));
        if (digitsBefore[windowEnd] - digitsBefore[static_cast<std::size_t>(i)] < rule.minDigits)
            continue;
        if (!wide && u_isdigit(c)) {
            const auto runEnd = static_cast<std::size_t>(std::min(length, i + rule.leadingDigits));
            if (digitsBefore[runEnd] - digitsBefore[static_cast<std::size_t>(i)] < rule.leadingDigits)
                continue;
        }
        starts.push_back(i);
    }
    return starts;
}

bool isDigit(UChar32 c) { return u_isdigit(c); }
bool isDigitOrAsciiLetter(UChar32 c) { return u_isdigit(c) || (c < 0x80 && std::isalpha(static_cast<int>(c))); }
bool isDigitOrDot(UChar32 c) { return u_isdigit(c) || c == u'.'; }
bool isWordOrPlus(UChar32 c) { return c == u'+' || u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_isdigit(c); }

std::vector<int32_t> mobileStarts(std::u16string_view t) { return numberLedStarts(t, {u"+", isDigit, 11, 17, 2}); }
std::vector<int32_t> internationalStarts(std::u16string_view t) { return numberLedStarts(t, {u"+", isWordOrPlus, 5, 36, 0}); }
std::vector<int32_t> northAmericanStarts(std::u16string_view t) { return numberLedStarts(t, {u"(", isDigit, 10, 14, 3}); }
std::vector<int32_t> cardStarts(std::u16string_view t) { return numberLedStarts(t, {u"", isDigit, 12, 28, 4}); }
std::vector<int32_t> idStarts(std::u16string_view t) { return numberLedStarts(t, {u"", isDigitOrAsciiLetter, 17, 18, 17}); }
std::vector<int32_t> ipStarts(std::u16string_view t) { return numberLedStarts(t, {u"", isDigitOrDot, 4, 15, 1}); }

struct PatternTable {
    IcuRegex jwtStart{u"\\beyJ"};
    IcuRegex emailPlain{u"[A-Z0-9._%+\\-]+@[A-Z0-9.\\-]+\\.[A-Z]{2,}", UREGEX_CASE_INSENSITIVE};

    std::vector<Pattern> email;
    std::vector<Pattern> phone;
    std::vector<Pattern> card;
    std::vector<Pattern> idNumber;
    std::vector<Pattern> secret;
    std::vector<Pattern> ipAddress;
    std::vector<Pattern> iban;

    PatternTable()
    {
        email.push_back({IcuRegex(u"(?<![A-Z0-9._%+\\-])[A-Z0-9._%+\\-]+@[A-Z0-9.\\-]+\\.[A-Z]{2,}",
                                  UREGEX_CASE_INSENSITIVE),
                         Scan::runStarts, nullptr, nullptr, nullptr, &emailPlain});

        phone.push_back({IcuRegex(u"(?<![\\d])(?:\\+?86[\\s\\-]?)?1[3-9]\\d[\\s\\-]?\\d{4}[\\s\\-]?\\d{4}(?![\\d])"),
                         Scan::candidateStarts, nullptr, nullptr, &mobileStarts});
        phone.push_back({IcuRegex(u"(?<![\\w+])\\+(?!\\d{24})\\d{1,3}[\\s.\\-]?(?:\\(\\d{1,4}\\)[\\s.\\-]?)?\\d{2,4}"
                                  u"(?:[\\s.\\-]?\\d{2,4}){1,4}(?![\\d])"),
                         Scan::candidateStarts, nullptr, nullptr, &internationalStarts});
        phone.push_back({IcuRegex(u"(?<![\\d])(?:\\(\\d{3}\\)\\s?|\\d{3}[\\-.])\\d{3}[\\-.]\\d{4}(?![\\d])"),
                         Scan::candidateStarts, nullptr, nullptr, &northAmericanStarts});

        card.push_back({IcuRegex(u"(?<![\\d])(?:\\d{13,19}|\\d{4} \\d{4}(?: \\d{4}){1,3}(?: \\d{1,3})?"
                                 u"|\\d{4}-\\d{4}(?:-\\d{4}){1,3}(?:-\\d{1,3})?|\\d{4} \\d{6} \\d{4,5}"
                                 u"|\\d{4}-\\d{6}-\\d{4,5})(?![\\d])"),
                         Scan::candidateStarts, nullptr, nullptr, &cardStarts});

        idNumber.push_back({IcuRegex(u"(?<![\\dA-Za-z])\\d{17}[\\dXx](?![\\dA-Za-z])"),
                         Scan::candidateStarts, nullptr, nullptr, &idStarts});

        // Token formats published by payment and AI services, code hosts,
        // a team chat service and a cloud provider.
        secret.push_back({IcuRegex(u"\\b(?:sk|pk|rk)[-_](?:live|test|prod|proj)?[-_]?[A-Za-z0-9_\\-]{16,}")});
        secret.push_back({IcuRegex(u"\\b(?:ghp|gho|ghu|ghs|ghr|github_pat)_[A-Za-z0-9_]{20,}")});
        secret.push_back({IcuRegex(u"\\bxox[abeprs]-[A-Za-z0-9-]{10,}")});
        secret.push_back({IcuRegex(u"\\bAKIA[A-Z0-9]{16}\\b")});
        secret.push_back({IcuRegex(u"\\bAIza[0-9A-Za-z_\\-]{35}")});
        secret.push_back({IcuRegex(u"\\bglpat-[A-Za-z0-9_\\-]{20,}")});
        secret.push_back({IcuRegex(u"\\beyJ[A-Za-z0-9_-]{5,}\\.[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]{8,}"),
                          Scan::skipFailedRuns, &jwtStart, &isBase64UrlChar});
        secret.push_back({IcuRegex(u"(?i)(?:api[_\\- ]?key|secret|token|password|passwd|pwd|密码|密钥)"
                                   u"\\s*[:=：]\\s*(\\S{6,})"),
                          Scan::candidateStarts, nullptr, nullptr, &labelStarts});
        secret.push_back({IcuRegex(u"\\b[A-Za-z0-9_\\-+/]{32,}={0,2}")});

        ipAddress.push_back({IcuRegex(u"(?<![\\d.])(?:(?:25[0-5]|2[0-4]\\d|1?\\d?\\d)\\.){3}"
                                      u"(?:25[0-5]|2[0-4]\\d|1?\\d?\\d)(?![\\d.])"),
                         Scan::candidateStarts, nullptr, nullptr, &ipStarts});

        iban.push_back({IcuRegex(u"\\b[A-Z]{2}\\d{2}(?: ?[A-Z0-9]{4}){2,7}(?: ?[A-Z0-9]{1,4})?\\b")});
    }

    const std::vector<Pattern>& patterns(Kind kind) const
    {
        switch (kind) {
        case Kind::email: return email;
        case Kind::phone: return phone;
        case Kind::card: return card;
        case Kind::idNumber: return idNumber;
        case Kind::secret: return secret;
        case Kind::ipAddress: return ipAddress;
        case Kind::iban: return iban;
        }
        return email;
    }
};

const PatternTable& patternTable()
{
    static const PatternTable table;
    return table;
}

struct Candidate {
    int32_t start = 0;
    int32_t end = 0;
    bool labelled = false;
};

Candidate candidateOf(icu::RegexMatcher& m)
{
    UErrorCode status = U_ZERO_ERROR;
    if (m.groupCount() >= 1) {
        const int32_t start = m.start(1, status);
        if (U_SUCCESS(status) && start >= 0)
            return {start, m.end(1, status), true};
        status = U_ZERO_ERROR;
    }
    return {m.start(status), m.end(status), false};
}

// Calls `take` for every match of the pattern, left to right.
template <typename Take>
void forEachMatch(const Pattern& pattern, const Utf16Text& text, Take&& take)
{
    const int32_t length = text.length();
    const auto matcher = pattern.regex.matcher(text.string());
    auto& m = *matcher;
    UErrorCode status = U_ZERO_ERROR;

    switch (pattern.scan) {
    case Scan::plain:
        m.useTransparentBounds(true);
        while (m.find(status) && U_SUCCESS(status))
            take(candidateOf(m));
        return;

    case Scan::runStarts:
        for (const auto& [start, end] : runLedMatches(*pattern.plainForm, pattern.regex, text.string()))
            take(Candidate{start, end, false});
        return;

    case Scan::candidateStarts: {
        int32_t from = 0;
        for (const int32_t start : pattern.candidates(text.units())) {
            if (start < from)
                continue;
            m.region(start, length, status);
            m.useTransparentBounds(true);
            m.useAnchoringBounds(false);
            if (U_SUCCESS(status) && m.lookingAt(status) && U_SUCCESS(status)) {
                take(candidateOf(m));
                const int32_t end = m.end(status);
                from = end > start ? end : start + 1;
            }
            status = U_ZERO_ERROR;
        }
        return;
    }

    case Scan::skipFailedRuns: {
        const auto startMatcher = pattern.starts->matcher(text.string());
        startMatcher->useTransparentBounds(true);
        const auto units = text.units();
        int32_t skipUntil = 0;
        while (startMatcher->find(status) && U_SUCCESS(status)) {
            const int32_t start = startMatcher->start(status);
            if (start < skipUntil)
                continue;
            m.region(start, length, status);
            m.useTransparentBounds(true);
            m.useAnchoringBounds(false);
            if (U_SUCCESS(status) && m.lookingAt(status) && U_SUCCESS(status)) {
                const Candidate c = candidateOf(m);
                take(c);
                skipUntil = m.end(status);
            } else {
                int32_t runEnd = start;
                while (runEnd < length && pattern.inRun(units[static_cast<std::size_t>(runEnd)]))
                    ++runEnd;
                skipUntil = runEnd;
            }
            status = U_ZERO_ERROR;
        }
        return;
    }
    }
}

bool accepts(Kind kind, std::u16string_view candidate)
{
    switch (kind) {
    case Kind::email:
    case Kind::ipAddress:
        return true;
    case Kind::phone:
        return checks::hasDigits(candidate, 9);
    case Kind::card:
        return checks::isCardNumber(candidate);
    case Kind::idNumber:
        return checks::isIdentityNumber(candidate);
    case Kind::secret:
        return candidate.size() < 32 || candidate.substr(0, 3) == u"eyJ" || checks::looksRandom(candidate);
    case Kind::iban:
        return checks::isIban(candidate);
    }
    return false;
}

// Kept ranges, disjoint, keyed by start: finding an overlap is a lookup.
class Occupied {
public:
    bool overlaps(Range r) const
    {
        if (r.start == r.end)
            return false;
        auto next = ranges_.lower_bound(r.end);
        if (next == ranges_.begin())
            return false;
        --next;
        return next->second > r.start;
    }

    void add(Range r)
    {
        if (r.start != r.end)
            ranges_.emplace(r.start, r.end);
    }

private:
    std::map<std::size_t, std::size_t> ranges_;
};

constexpr std::array<Kind, 7> kPriority = {
    Kind::secret, Kind::email, Kind::iban, Kind::idNumber, Kind::card, Kind::phone, Kind::ipAddress,
};

} // namespace

std::string_view rawValue(Kind kind)
{
    switch (kind) {
    case Kind::email: return "email";
    case Kind::phone: return "phone";
    case Kind::card: return "card";
    case Kind::idNumber: return "idNumber";
    case Kind::secret: return "secret";
    case Kind::ipAddress: return "ipAddress";
    case Kind::iban: return "iban";
    }
    return {};
}

std::optional<Kind> kindFromRawValue(std::string_view value)
{
    for (Kind kind : allCases)
        if (rawValue(kind) == value)
            return kind;
    return std::nullopt;
}

std::string_view title(Kind kind)
{
    switch (kind) {
    case Kind::email: return "Email addresses";
    case Kind::phone: return "Phone numbers";
    case Kind::card: return "Card numbers";
    case Kind::idNumber: return "ID numbers";
    case Kind::secret: return "Keys and tokens";
    case Kind::ipAddress: return "IP addresses";
    case Kind::iban: return "Bank accounts (IBAN)";
    }
    return {};
}

std::vector<Match> find(std::string_view in, const std::set<Kind>& kinds)
{
    std::vector<Match> kept;
    if (in.empty() || kinds.empty())
        return kept;

    const Utf16Text text(in);
    const PatternTable& table = patternTable();
    Occupied occupied;

    for (Kind kind : kPriority) {
        if (!kinds.contains(kind))
            continue;
        for (const Pattern& pattern : table.patterns(kind)) {
            forEachMatch(pattern, text, [&](const Candidate& c) {
                const std::size_t start = text.byteOffset(c.start);
                const std::size_t end = text.byteOffset(c.end);
                if (start == Utf16Text::npos || end == Utf16Text::npos || end < start)
                    return;
                const auto units = text.units().substr(static_cast<std::size_t>(c.start),
                                                       static_cast<std::size_t>(c.end - c.start));
                if (!c.labelled && !accepts(kind, units))
                    return;
                const Range range{start, end};
                if (occupied.overlaps(range))
                    return;
                occupied.add(range);
                kept.push_back({kind, range, text.utf8(c.start, c.end)});
            });
        }
    }

    std::stable_sort(kept.begin(), kept.end(),
                     [](const Match& a, const Match& b) { return a.range.start < b.range.start; });
    return kept;
}

} // namespace quillmere::SensitiveText
