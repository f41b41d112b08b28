#include "core/support/Trim.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillmere::trim {

namespace {

template <typename IsSpace>
std::string_view trimmed(std::string_view text, IsSpace isSpace)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isSpace(c))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isSpace(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

} // namespace

std::string_view whitespace(std::string_view text)
{
    return trimmed(text, [](UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; });
}

std::string_view whitespaceAndNewlines(std::string_view text)
{
    return trimmed(text, [](UChar32 c) {
        const auto type = u_charType(c);
        return (c >= 0x09 && c <= 0x0D) || c == 0x85 || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR
               || type == U_PARAGRAPH_SEPARATOR;
    });
}

} // namespace quillmere::trim
