#include "core/support/CharacterClass.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillmere::charset {

namespace {

// Decodes the code point at `i` and moves past it; invalid bytes give -1.
UChar32 next(std::string_view text, int32_t& i)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(text.size()), c);
    return c;
}

UChar32 previous(std::string_view text, int32_t& i)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    UChar32 c;
    U8_PREV(bytes, 0, i, c);
    return c;
}

template <typename Predicate>
std::string_view trim(std::string_view text, Predicate inClass)
{
    int32_t start = 0;
    while (start < static_cast<int32_t>(text.size())) {
        int32_t i = start;
        const UChar32 c = next(text, i);
        if (c < 0 || !inClass(static_cast<char32_t>(c)))
            break;
        start = i;
    }
    int32_t end = static_cast<int32_t>(text.size());
    while (end > start) {
        int32_t i = end;
        const UChar32 c = previous(text, i);
        if (c < 0 || !inClass(static_cast<char32_t>(c)))
            break;
        end = i;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

} // namespace

bool isWhitespace(char32_t c)
{
    return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isNewline(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhitespaceOrNewline(char32_t c)
{
    if (c == U'\t' || isNewline(c))
        return true;
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

bool isControl(char32_t c)
{
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

std::string_view trimWhitespace(std::string_view text)
{
    return trim(text, isWhitespace);
}

std::string_view trimWhitespaceAndNewlines(std::string_view text)
{
    return trim(text, isWhitespaceOrNewline);
}

bool containsWhitespaceOrNewline(std::string_view text)
{
    for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
        const UChar32 c = next(text, i);
        if (c >= 0 && isWhitespaceOrNewline(static_cast<char32_t>(c)))
            return true;
    }
    return false;
}

} // namespace quillmere::charset
