#include "core/history/SnippetText.h"

#include "core/support/Utf8.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace quillmere::SnippetText {

namespace {

struct Clock {
    double now;
    icu::Locale locale;
    std::unique_ptr<icu::TimeZone> zone;
};

std::string format(icu::DateFormat* formatter, const Clock& clock)
{
    if (!formatter)
        return {};
    formatter->setTimeZone(*clock.zone);
    icu::UnicodeString out;
    formatter->format(clock.now * 1000.0, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::string styled(icu::DateFormat::EStyle date, icu::DateFormat::EStyle time, const Clock& clock)
{
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(date, time, clock.locale));
    return format(formatter.get(), clock);
}

std::string patterned(std::string_view pattern, const Clock& clock)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto unicodePattern = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
    icu::SimpleDateFormat formatter(unicodePattern, clock.locale, status);
    if (U_FAILURE(status))
        return {};
    return format(&formatter, clock);
}

} // namespace

Rendered render(std::string_view text, double now, const std::optional<std::string>& clipboard,
                std::string_view locale, std::string_view timeZone)
{
    const auto zoneName = icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())));
    const Clock clock{now, icu::Locale(std::string(locale).c_str()), std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(zoneName))};

    std::string output;
    std::optional<std::size_t> cursor;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto open = rest.find('{');
        if (open == std::string_view::npos)
            break;
        const auto close = rest.find('}', open + 1);
        if (close == std::string_view::npos)
            break;
        output.append(rest.substr(0, open));
        const auto name = rest.substr(open + 1, close - open - 1);
        if (name == "date") {
            output += styled(icu::DateFormat::kMedium, icu::DateFormat::kNone, clock);
        } else if (name == "time") {
            output += styled(icu::DateFormat::kNone, icu::DateFormat::kShort, clock);
        } else if (name == "datetime") {
            output += styled(icu::DateFormat::kMedium, icu::DateFormat::kShort, clock);
        } else if (name == "clipboard") {
            if (clipboard)
                output += *clipboard;
        } else if (name == "cursor") {
            cursor = utf8::graphemeCount(output);
        } else if (name.substr(0, 5) == "date:") {
            output += patterned(name.substr(5), clock);
        } else {
            output.append(rest.substr(open, close - open + 1));
        }
        rest = rest.substr(close + 1);
    }
    output.append(rest);
    const int fromEnd = cursor ? static_cast<int>(utf8::graphemeCount(output) - *cursor) : 0;
    return Rendered{std::move(output), fromEnd};
}

} // namespace quillmere::SnippetText
