#pragma once

#include <string>
#include <string_view>

namespace quillmere::dates {

// A moment relative to now in long, named words ("yesterday", "in 10
// minutes", "3 hours ago"), in the largest calendar unit that differs, from
// years down to seconds; "now" within a second. `locale` is an ICU locale
// id ("de", "zh-Hans"); empty means the process's default locale.
std::string relativeDate(double moment, double now, std::string_view locale);

// The moment as a medium date and a short time ("Dec 17, 2026, 10:31 AM")
// in the locale and the process's time zone.
std::string dateAndTime(double moment, std::string_view locale);

} // namespace quillmere::dates
