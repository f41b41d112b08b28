#pragma once

#include <string>
#include <string_view>

// Dates written with a fixed pattern for machines and file names: locale
// "en_US_POSIX", Gregorian calendar, an explicit time zone. Neither the user's
// locale, calendar or clock setting nor the machine's time zone changes it.
namespace quillmere::dates {

// `pattern` uses the ICU/Unicode date symbols ("yyyy-MM-dd 'at' HH.mm.ss").
// `timeZone` is an identifier such as "UTC" or "Europe/Berlin"; an unknown one
// is written as GMT.
std::string formatPosix(double secondsSince1970, std::string_view pattern, std::string_view timeZone);

// Whether the system's time-zone data knows this identifier.
bool isKnownTimeZone(std::string_view timeZone);

} // namespace quillmere::dates
