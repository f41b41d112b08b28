#include "core/support/RelativeDate.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace quillmere::dates {

namespace {

icu::Locale localeFor(std::string_view id)
{
    if (id.empty())
        return icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(std::string(id), status);
    return U_FAILURE(status) ? icu::Locale::getDefault() : locale;
}

constexpr std::array units = {
    std::pair{UCAL_YEAR, UDAT_REL_UNIT_YEAR},     std::pair{UCAL_MONTH, UDAT_REL_UNIT_MONTH},
    std::pair{UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, std::pair{UCAL_DATE, UDAT_REL_UNIT_DAY},
    std::pair{UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR}, std::pair{UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
    std::pair{UCAL_SECOND, UDAT_REL_UNIT_SECOND},
};

// Making a formatter and a calendar costs far more than formatting: each
// thread keeps the pair of the last locale used.
struct Formatting {
    std::string localeId;
    std::unique_ptr<icu::RelativeDateTimeFormatter> formatter;
    std::unique_ptr<icu::Calendar> calendar;
};

Formatting* formattingFor(std::string_view localeId)
{
    thread_local Formatting cached;
    if (cached.formatter && cached.localeId == localeId)
        return &cached;
    const icu::Locale locale = localeFor(localeId);
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::RelativeDateTimeFormatter>(locale, nullptr, UDAT_STYLE_LONG,
                                                                      UDISPCTX_CAPITALIZATION_NONE, status);
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_FAILURE(status) || !calendar)
        return nullptr;
    cached = {std::string(localeId), std::move(formatter), std::move(calendar)};
    return &cached;
}

} // namespace

std::string relativeDate(double moment, double now, std::string_view localeId)
{
    if (!std::isfinite(moment) || !std::isfinite(now))
        return {};
    Formatting* formatting = formattingFor(localeId);
    if (!formatting)
        return {};
    const icu::RelativeDateTimeFormatter& formatter = *formatting->formatter;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    std::string out;

    if (std::fabs(moment - now) < 1.0) {
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
        return U_FAILURE(status) ? std::string() : text.toUTF8String(out);
    }

    // Whole calendar units from now towards the moment, largest first: the
    // calendar walks forward unit by unit, so months and days stay true.
    icu::Calendar* calendar = formatting->calendar.get();
    calendar->setTime(now * 1000.0, status);
    const UDate target = moment * 1000.0;
    for (const auto& [field, unit] : units) {
        const int32_t difference = calendar->fieldDifference(target, field, status);
        if (U_FAILURE(status))
            return {};
        if (difference == 0)
            continue;
        formatter.format(double(difference), unit, text, status);
        return U_FAILURE(status) ? std::string() : text.toUTF8String(out);
    }
    formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
    return U_FAILURE(status) ? std::string() : text.toUTF8String(out);
}

std::string dateAndTime(double moment, std::string_view localeId)
{
    if (!std::isfinite(moment))
        return {};
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, localeFor(localeId)));
    if (!format)
        return {};
    icu::UnicodeString text;
    format->format(moment * 1000.0, text);
    std::string out;
    return text.toUTF8String(out);
}

} // namespace quillmere::dates
