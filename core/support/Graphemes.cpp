#include "core/support/Graphemes.h"

#include "core/support/IcuText.h"

#include <unicode/utf8.h>

namespace quillmere::utf8 {

namespace {

// Break iterators report byte offsets only for well-formed text, so the text
// is cut into valid runs and the bad bytes between them.
template <typename Visit>
void visitClusters(std::string_view text, Visit visit)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t runStart = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0)
            continue;
        const auto run = text.substr(static_cast<std::size_t>(runStart), static_cast<std::size_t>(at - runStart));
        if (!icu_text::forEachCharacterView(run, visit))
            return;
        for (int32_t bad = at; bad < i; ++bad) {
            if (!visit(text.substr(static_cast<std::size_t>(bad), 1)))
                return;
        }
        runStart = i;
    }
    icu_text::forEachCharacterView(text.substr(static_cast<std::size_t>(runStart)), visit);
}

} // namespace

std::vector<std::string_view> graphemes(std::string_view text)
{
    std::vector<std::string_view> out;
    visitClusters(text, [&](std::string_view cluster) {
        out.push_back(cluster);
        return true;
    });
    return out;
}

std::vector<std::string_view> leadingGraphemes(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> out;
    if (count == 0)
        return out;
    visitClusters(text, [&](std::string_view cluster) {
        out.push_back(cluster);
        return out.size() < count;
    });
    return out;
}

std::size_t countGraphemes(std::string_view text)
{
    std::size_t count = 0;
    visitClusters(text, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

bool exceedsGraphemes(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return false;
    std::size_t count = 0;
    visitClusters(text, [&](std::string_view) { return ++count <= limit; });
    return count > limit;
}

char32_t firstCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(text.size()), c);
    return c < 0 ? 0 : static_cast<char32_t>(c);
}

} // namespace quillmere::utf8
