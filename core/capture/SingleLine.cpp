#include "core/capture/SingleLine.h"

#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillmere {
namespace {

bool isLineBreak(UChar32 c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isHorizontalSpace(UChar32 c)
{
    return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

void append(std::string& out, UChar32 c)
{
    char buffer[4];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, 4, c, error);
    (void)error; // a valid scalar always fits
    out.append(buffer, static_cast<std::size_t>(length));
}

} // namespace

std::string singleLine(std::string_view text, bool splitAtTabs)
{
    std::vector<std::vector<UChar32>> pieces(1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto total = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < total;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, total, c);
        if (c < 0)
            c = 0xFFFD;
        if (isLineBreak(c) || (splitAtTabs && c == u'\t'))
            pieces.emplace_back();
        else
            pieces.back().push_back(c);
    }
    std::vector<UChar32> joined;
    for (const auto& piece : pieces) {
        if (piece.empty())
            continue;
        if (!joined.empty())
            joined.push_back(u' ');
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    std::size_t begin = 0;
    std::size_t end = joined.size();
    while (begin < end && isHorizontalSpace(joined[begin]))
        ++begin;
    while (end > begin && isHorizontalSpace(joined[end - 1]))
        --end;
    std::string out;
    for (std::size_t i = begin; i < end; ++i)
        append(out, joined[i]);
    return out;
}

} // namespace quillmere
