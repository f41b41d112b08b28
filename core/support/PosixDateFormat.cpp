#include "core/support/PosixDateFormat.h"

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace quillmere::dates {

namespace {

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

} // namespace

std::string formatPosix(double secondsSince1970, std::string_view pattern, std::string_view timeZone)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale posix("en_US_POSIX");
    icu::SimpleDateFormat format(unicode(pattern), posix, status);
    if (U_FAILURE(status))
        return {};
    auto* calendar = new icu::GregorianCalendar(icu::TimeZone::createTimeZone(unicode(timeZone)), posix, status);
    if (U_FAILURE(status)) {
        delete calendar;
        return {};
    }
    format.adoptCalendar(calendar);
    icu::UnicodeString text;
    format.format(static_cast<UDate>(secondsSince1970 * 1000.0), text);
    std::string result;
    text.toUTF8String(result);
    return result;
}

bool isKnownTimeZone(std::string_view timeZone)
{
    if (timeZone.empty())
        return false;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicode(timeZone)));
    return zone && *zone != icu::TimeZone::getUnknown();
}

} // namespace quillmere::dates
