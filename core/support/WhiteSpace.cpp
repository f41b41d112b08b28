#include "core/support/WhiteSpace.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillmere::text {

namespace {

// Walks the text code point by code point, reporting each with its byte span.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (!visit(c, static_cast<std::size_t>(start), static_cast<std::size_t>(i)))
            return;
    }
}

} // namespace

bool isWhiteSpace(char32_t codePoint)
{
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

std::string_view trimWhiteSpace(std::string_view text)
{
    std::size_t first = text.size();
    std::size_t last = 0;
    forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t end) {
        if (c >= 0 && u_isUWhiteSpace(c))
            return true;
        if (first == text.size())
            first = start;
        last = end;
        return true;
    });
    if (first == text.size())
        return {};
    return text.substr(first, last - first);
}

bool containsWhiteSpace(std::string_view text)
{
    bool found = false;
    forEachCodePoint(text, [&](UChar32 c, std::size_t, std::size_t) {
        found = c >= 0 && u_isUWhiteSpace(c);
        return !found;
    });
    return found;
}

std::vector<std::string> splitAtWhiteSpace(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t pieceStart = std::string_view::npos;
    forEachCodePoint(text, [&](UChar32 c, std::size_t start, std::size_t) {
        const bool space = c >= 0 && u_isUWhiteSpace(c);
        if (space && pieceStart != std::string_view::npos) {
            pieces.emplace_back(text.substr(pieceStart, start - pieceStart));
            pieceStart = std::string_view::npos;
        } else if (!space && pieceStart == std::string_view::npos) {
            pieceStart = start;
        }
        return true;
    });
    if (pieceStart != std::string_view::npos)
        pieces.emplace_back(text.substr(pieceStart));
    return pieces;
}

} // namespace quillmere::text
