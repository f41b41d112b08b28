#include "platform/foundation/StringFormat.h"

#include "core/support/Utf8.h"

#include <unicode/unum.h>
#include <unicode/uloc.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace quillmere {

namespace {

struct Conversion {
    bool leftAlign = false;
    bool plus = false;
    bool space = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

int readNumber(std::string_view text, std::size_t& at)
{
    int value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 100000)
        value = value * 10 + (text[at++] - '0');
    return value;
}

double asDouble(const FormatArgument& argument)
{
    if (const auto* integer = std::get_if<std::int64_t>(&argument))
        return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&argument))
        return *real;
    return 0;
}

std::int64_t asInteger(const FormatArgument& argument)
{
    if (const auto* integer = std::get_if<std::int64_t>(&argument))
        return *integer;
    if (const auto* real = std::get_if<double>(&argument))
        return std::isfinite(*real) ? static_cast<std::int64_t>(std::clamp(*real, -9.2e18, 9.2e18)) : 0;
    return 0;
}

// %@ of a number: its plain description, not localised.
std::string describe(const FormatArgument& argument)
{
    if (const auto* text = std::get_if<std::string>(&argument))
        return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&argument))
        return std::to_string(*integer);
    const double real = std::get<double>(argument);
    if (std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 1e15)
        return std::to_string(static_cast<std::int64_t>(real));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
    return std::string(buffer, result.ptr);
}

std::string appendUtf8(char32_t c)
{
    std::u16string units;
    if (c >= 0x10000 && c < 0x110000) {
        c -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (c >> 10));
        units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        units += static_cast<char16_t>(c < 0x110000 ? c : 0xFFFD);
    }
    return utf8::fromUtf16(units);
}

std::string pad(std::string body, const Conversion& conversion, bool numeric)
{
    if (conversion.width < 0)
        return body;
    const auto length = static_cast<int>(utf8::utf16Length(body));
    if (length >= conversion.width)
        return body;
    const auto missing = static_cast<std::size_t>(conversion.width - length);
    if (conversion.leftAlign)
        return body + std::string(missing, ' ');
    if (numeric && conversion.zeroPad) {
        // Zeros go after any sign or 0x prefix.
        std::size_t after = 0;
        if (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' '))
            after = 1;
        if (body.compare(after, 2, "0x") == 0 || body.compare(after, 2, "0X") == 0)
            after += 2;
        return body.insert(after, std::string(missing, '0'));
    }
    return std::string(missing, ' ') + body;
}

std::string signed_(std::string digits, bool negative, const Conversion& conversion)
{
    if (negative)
        return "-" + digits;
    if (conversion.plus)
        return "+" + digits;
    if (conversion.space)
        return " " + digits;
    return digits;
}

std::string formatInteger(const FormatArgument& argument, const Conversion& conversion)
{
    const std::int64_t value = asInteger(argument);
    char buffer[72];
    const char c = conversion.conversion;
    if (c == 'd' || c == 'i') {
        const bool negative = value < 0;
        const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
        std::string digits(buffer, end);
        if (conversion.precision >= 0 && static_cast<int>(digits.size()) < conversion.precision)
            digits.insert(0, static_cast<std::size_t>(conversion.precision) - digits.size(), '0');
        return signed_(std::move(digits), negative, conversion);
    }
    const auto bits = static_cast<std::uint64_t>(value);
    const int base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, bits, base).ptr;
    std::string digits(buffer, end);
    if (c == 'X')
        for (auto& ch : digits)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (conversion.precision >= 0 && static_cast<int>(digits.size()) < conversion.precision)
        digits.insert(0, static_cast<std::size_t>(conversion.precision) - digits.size(), '0');
    if (conversion.alternate && bits != 0 && base == 16)
        digits.insert(0, c == 'X' ? "0X" : "0x");
    if (conversion.alternate && base == 8 && digits.front() != '0')
        digits.insert(0, "0");
    return digits;
}

std::string formatReal(const FormatArgument& argument, const Conversion& conversion, const NumberStyle& style)
{
    const double value = asDouble(argument);
    const char c = conversion.conversion;
    const bool upper = c == 'F' || c == 'E' || c == 'G';
    if (!std::isfinite(value)) {
        std::string word = std::isnan(value) ? "nan" : "inf";
        if (upper)
            for (auto& ch : word)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return signed_(word, std::signbit(value) && !std::isnan(value), conversion);
    }
    const int precision = conversion.precision >= 0 ? std::min(conversion.precision, 300) : 6;
    std::chars_format form = std::chars_format::fixed;
    if (c == 'e' || c == 'E')
        form = std::chars_format::scientific;
    else if (c == 'g' || c == 'G')
        form = std::chars_format::general;
    char buffer[700];
    const double magnitude = std::fabs(value);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, form,
        form == std::chars_format::general ? std::max(precision, 1) : precision);
    if (result.ec != std::errc())
        return {};
    std::string digits(buffer, result.ptr);
    if (conversion.alternate && precision == 0 && form == std::chars_format::fixed)
        digits += '.';
    if (upper)
        for (auto& ch : digits)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (const auto point = digits.find('.'); point != std::string::npos)
        digits.replace(point, 1, style.decimalSeparator);
    return signed_(std::move(digits), std::signbit(value) && value != 0.0, conversion);
}

// The locale the system writes numbers with, as the C library picks it:
// LC_ALL, else LC_NUMERIC, else LANG. ICU's own default follows the
// messages locale instead. Empty for C and POSIX.
std::string systemNumberLocale()
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string_view identifier(value);
        identifier = identifier.substr(0, identifier.find_first_of(".@"));
        return identifier == "C" || identifier == "POSIX" ? std::string() : std::string(identifier);
    }
    return {};
}

} // namespace

NumberStyle NumberStyle::forLocale(std::string_view localeIdentifier)
{
    NumberStyle style;
    const std::string identifier = localeIdentifier.empty() ? systemNumberLocale() : std::string(localeIdentifier);
    if (identifier.empty())
        return style;
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, identifier.c_str(), nullptr, &status);
    if (U_FAILURE(status) || !format)
        return style;
    UChar symbol[16];
    status = U_ZERO_ERROR;
    const int32_t length = unum_getSymbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, symbol, 16, &status);
    if (!U_FAILURE(status) && length > 0 && length <= 16)
        style.decimalSeparator = utf8::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(symbol), static_cast<std::size_t>(length)));
    unum_close(format);
    return style;
}

std::string formatString(std::string_view format, std::span<const FormatArgument> arguments, const NumberStyle& style)
{
    std::string out;
    out.reserve(format.size());
    std::size_t nextArgument = 0;
    std::size_t at = 0;
    while (at < format.size()) {
        const auto percent = format.find('%', at);
        out.append(format.substr(at, percent == std::string_view::npos ? std::string_view::npos : percent - at));
        if (percent == std::string_view::npos)
            break;
        const std::size_t start = percent;
        at = percent + 1;
        if (at < format.size() && format[at] == '%') {
            out += '%';
            ++at;
            continue;
        }
        // Positional index: digits followed by '$'.
        std::optional<std::size_t> position;
        {
            std::size_t probe = at;
            const int number = readNumber(format, probe);
            if (probe > at && probe < format.size() && format[probe] == '$' && number > 0) {
                position = static_cast<std::size_t>(number - 1);
                at = probe + 1;
            }
        }
        Conversion conversion;
        for (; at < format.size(); ++at) {
            const char flag = format[at];
            if (flag == '-') conversion.leftAlign = true;
            else if (flag == '+') conversion.plus = true;
            else if (flag == ' ') conversion.space = true;
            else if (flag == '0') conversion.zeroPad = true;
            else if (flag == '#') conversion.alternate = true;
            else if (flag == '\'') continue; // grouping: numbers here are never grouped
            else break;
        }
        if (at < format.size() && format[at] >= '1' && format[at] <= '9')
            conversion.width = readNumber(format, at);
        if (at < format.size() && format[at] == '.') {
            ++at;
            conversion.precision = readNumber(format, at);
        }
        while (at < format.size() && std::string_view("hlqLzjt").find(format[at]) != std::string_view::npos)
            ++at;
        if (at >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        conversion.conversion = format[at++];
        const std::size_t index = position ? *position : nextArgument++;
        const bool known = std::string_view("@sdiuxXocCfFeEgG").find(conversion.conversion) != std::string_view::npos;
        if (!known || index >= arguments.size()) {
            out.append(format.substr(start, at - start));
            continue;
        }
        const FormatArgument& argument = arguments[index];
        switch (conversion.conversion) {
        case '@':
        case 's': {
            std::string text = describe(argument);
            if (conversion.precision >= 0)
                text = utf8::graphemePrefix(text, static_cast<std::size_t>(conversion.precision));
            out += pad(std::move(text), conversion, false);
            break;
        }
        case 'c':
        case 'C':
            out += pad(appendUtf8(static_cast<char32_t>(asInteger(argument))), conversion, false);
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            out += pad(formatReal(argument, conversion, style), conversion, true);
            break;
        default:
            out += pad(formatInteger(argument, conversion), conversion, true);
        }
    }
    return out;
}

} // namespace quillmere
