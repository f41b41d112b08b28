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

bool decodedIsUnicodeWhiteSpace(UChar32 c)
{
    return c >= 0 && u_isUWhiteSpace(c);
}

} // namespace

bool isUnicodeWhiteSpace(char32_t c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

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

bool isControlCode(char32_t c)
{
    return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR;
}

bool isControlOrFormat(char32_t c)
{
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

std::string_view trimUnicodeWhiteSpace(std::string_view text)
{
    return trim(text, isUnicodeWhiteSpace);
}

std::string_view trimWhitespace(std::string_view text)
{
    return trim(text, isWhitespace);
}

std::string_view trimWhitespaceAndNewlines(std::string_view text)
{
    return trim(text, isWhitespaceOrNewline);
}

bool containsUnicodeWhiteSpace(std::string_view text)
{
    for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
        if (decodedIsUnicodeWhiteSpace(next(text, i)))
            return true;
    }
    return false;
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

std::vector<std::string> splitAtUnicodeWhiteSpace(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t pieceStart = std::string_view::npos;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
        const auto start = static_cast<std::size_t>(i);
        const bool space = decodedIsUnicodeWhiteSpace(next(text, i));
        if (space && pieceStart != std::string_view::npos) {
            pieces.emplace_back(text.substr(pieceStart, start - pieceStart));
            pieceStart = std::string_view::npos;
        } else if (!space && pieceStart == std::string_view::npos) {
            pieceStart = start;
        }
    }
    if (pieceStart != std::string_view::npos)
        pieces.emplace_back(text.substr(pieceStart));
    return pieces;
}

void forEachLine(std::string_view text, const std::function<bool(std::string_view line)>& visit)
{
    const auto length = static_cast<int32_t>(text.size());
    int32_t lineStart = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        const UChar32 c = next(text, i);
        if (c < 0 || !isNewline(static_cast<char32_t>(c)))
            continue;
        if (!visit(text.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(at - lineStart))))
            return;
        if (c == '\r' && i < length && text[static_cast<std::size_t>(i)] == '\n')
            ++i;
        lineStart = i;
    }
    visit(text.substr(static_cast<std::size_t>(lineStart)));
}

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    forEachLine(text, [&](std::string_view line) {
        out.push_back(line);
        return true;
    });
    return out;
}

} // namespace quillmere::charset
