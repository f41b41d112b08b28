#include "core/support/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace quillmere::utf8 {

namespace {

icu::UnicodeString toUnicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Calls `onBoundary(offsetInUtf16)` after every grapheme cluster until it returns false.
template <typename Callback>
void forEachGraphemeEnd(const icu::UnicodeString& text, Callback onBoundary)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return;
    it->setText(text);
    it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next()) {
        if (!onBoundary(end))
            return;
    }
}

} // namespace

bool isValid(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::string sanitized(std::string_view text)
{
    if (isValid(text))
        return std::string(text);
    std::string out;
    toUnicode(text).toUTF8String(out); // ICU maps each bad sequence to U+FFFD
    return out;
}

std::u16string toUtf16(std::string_view text)
{
    const auto unicode = toUnicode(text);
    return std::u16string(reinterpret_cast<const char16_t*>(unicode.getBuffer()), static_cast<std::size_t>(unicode.length()));
}

std::string fromUtf16(std::u16string_view text)
{
    std::string out;
    icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

std::size_t utf16Length(std::string_view text)
{
    return static_cast<std::size_t>(toUnicode(text).length());
}

std::size_t graphemeCount(std::string_view text)
{
    std::size_t count = 0;
    forEachGraphemeEnd(toUnicode(text), [&](int32_t) {
        ++count;
        return true;
    });
    return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count)
{
    const auto unicode = toUnicode(text);
    int32_t cut = 0;
    std::size_t seen = 0;
    if (count == 0)
        return {};
    forEachGraphemeEnd(unicode, [&](int32_t end) {
        cut = end;
        return ++seen < count;
    });
    std::string out;
    unicode.tempSubString(0, cut).toUTF8String(out);
    return out;
}

} // namespace quillmere::utf8
