#pragma once

#include <optional>
#include <string>
#include <string_view>

// Moments are seconds since 1970 as real numbers, as the history stores them.
namespace quillmere::dates {

// Seconds between 1970-01-01 and 2001-01-01, the epoch of property-list dates.
inline constexpr double kReferenceDateOffset = 978307200.0;

double now();

// "2026-12-17T10:31:25Z": UTC, whole seconds. Moments before year 1 or after
// year 9999 (infinities included) are written as the nearest of those years'
// ends; NaN as 1970-01-01T00:00:00Z.
std::string iso8601(double secondsSince1970);

// Accepts "YYYY-MM-DDTHH:MM:SS" with optional fraction and "Z" or ±HH:MM.
std::optional<double> parseIso8601(std::string_view text);

} // namespace quillmere::dates
