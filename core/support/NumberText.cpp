#include "core/support/NumberText.h"

#include <charconv>
#include <cmath>

namespace quillmere::numbers {

namespace {

std::string convert(double value, std::chars_format format, int precision)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[400]; // enough for any fixed double with the precisions used here
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc{})
        return {};
    return std::string(buffer, result.ptr);
}

} // namespace

std::string fixed(double value, int decimals)
{
    return convert(value, std::chars_format::fixed, decimals);
}

std::string general(double value)
{
    return convert(value, std::chars_format::general, 6);
}

} // namespace quillmere::numbers
