#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quillmere {

// One argument of a formatted text.
using FormatArgument = std::variant<std::string, std::int64_t, double>;

// The number details a locale decides when formatting.
struct NumberStyle {
    std::string decimalSeparator = ".";

    // "de" gives a decimal comma; an empty identifier means the system's
    // current locale for numbers.
    static NumberStyle forLocale(std::string_view localeIdentifier);
};

// printf-style formatting as the platform's string formatting does it:
// %@ and %s (text), %d %i %u %ld %lld %x %X %o %c, %f %e %g with flags,
// width and precision, positional forms (%1$@) and %% for a percent sign.
// Numbers use the style's decimal separator and no grouping. A specifier
// without its argument, or of an unknown kind, is written out unchanged
// rather than read past the arguments.
std::string formatString(std::string_view format, std::span<const FormatArgument> arguments, const NumberStyle& style = {});

} // namespace quillmere
