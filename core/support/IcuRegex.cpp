#include "core/support/IcuRegex.h"

#include <cstdio>
#include <cstdlib>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace quillmere {

Utf16Text::Utf16Text(std::string_view utf8)
{
    units_.reserve(utf8.size());
    byteOffsets_.reserve(utf8.size() + 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto total = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < total) {
        const auto start = static_cast<uint32_t>(i);
        UChar32 c = 0;
        U8_NEXT(bytes, i, total, c);
        if (c < 0)
            c = 0xFFFD;
        if (U_IS_BMP(c)) {
            units_.push_back(static_cast<char16_t>(c));
            byteOffsets_.push_back(start);
        } else {
            units_.push_back(U16_LEAD(c));
            units_.push_back(U16_TRAIL(c));
            byteOffsets_.push_back(start);
            byteOffsets_.push_back(static_cast<uint32_t>(npos));
        }
    }
    byteOffsets_.push_back(static_cast<uint32_t>(utf8.size()));
    string_.setTo(false, units_.data(), static_cast<int32_t>(units_.size()));
}

std::size_t Utf16Text::byteOffset(int32_t unitIndex) const
{
    if (unitIndex < 0 || static_cast<std::size_t>(unitIndex) >= byteOffsets_.size())
        return npos;
    const uint32_t offset = byteOffsets_[static_cast<std::size_t>(unitIndex)];
    return offset == static_cast<uint32_t>(npos) ? npos : offset;
}

std::string Utf16Text::utf8(int32_t start, int32_t end) const
{
    std::string out;
    if (start < 0 || end > length() || start >= end)
        return out;
    string_.tempSubStringBetween(start, end).toUTF8String(out);
    return out;
}

IcuRegex::IcuRegex(std::u16string_view pattern, uint32_t flags)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    const icu::UnicodeString source(false, pattern.data(), static_cast<int32_t>(pattern.size()));
    pattern_.reset(icu::RegexPattern::compile(source, flags, where, status));
    if (U_FAILURE(status) || !pattern_) {
        std::fprintf(stderr, "regular expression failed to compile at offset %d: %s\n",
                     where.offset, u_errorName(status));
        std::abort();
    }
}

std::unique_ptr<icu::RegexMatcher> IcuRegex::matcher(const icu::UnicodeString& text) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern_->matcher(text, status));
    if (U_FAILURE(status) || !m)
        std::abort(); // only out of memory gets here
    m->setStackLimit(0, status);
    return m;
}

std::vector<std::pair<int32_t, int32_t>> runLedMatches(const IcuRegex& plain, const IcuRegex& guarded,
                                                       const icu::UnicodeString& text)
{
    std::vector<std::pair<int32_t, int32_t>> found;
    const auto anchored = plain.matcher(text);
    const auto search = guarded.matcher(text);
    anchored->useTransparentBounds(true);
    anchored->useAnchoringBounds(false);
    search->useTransparentBounds(true);
    const int32_t length = text.length();
    int32_t from = 0;
    while (from <= length) {
        UErrorCode status = U_ZERO_ERROR;
        anchored->region(from, length, status);
        if (U_SUCCESS(status) && anchored->lookingAt(status) && U_SUCCESS(status)) {
            const int32_t end = anchored->end(status);
            found.emplace_back(from, end);
            from = end > from ? end : from + 1;
            continue;
        }
        status = U_ZERO_ERROR;
        if (from + 1 > length)
            break;
        search->region(from + 1, length, status);
        if (U_FAILURE(status) || !search->find(status) || U_FAILURE(status))
            break;
        const int32_t start = search->start(status);
        const int32_t end = search->end(status);
        found.emplace_back(start, end);
        from = end > start ? end : start + 1;
    }
    return found;
}

} // namespace quillmere
