#include "core/support/Utf8.h"

#include "core/support/IcuText.h"

#include <unicode/utf8.h>

namespace quillmere::utf8 {

using icu_text::toUnicode;

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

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
    return icu_text::toUtf8(toUnicode(text)); // ICU maps each bad sequence to U+FFFD
}

std::u16string toUtf16(std::string_view text)
{
    const auto unicode = toUnicode(text);
    return std::u16string(reinterpret_cast<const char16_t*>(unicode.getBuffer()), static_cast<std::size_t>(unicode.length()));
}

std::string fromUtf16(std::u16string_view text)
{
    return icu_text::toUtf8(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
}

std::size_t utf16Length(std::string_view text)
{
    return static_cast<std::size_t>(toUnicode(text).length());
}

std::size_t graphemeCount(std::string_view text)
{
    return icu_text::characterCount(toUnicode(text)).value_or(0);
}

std::string graphemePrefix(std::string_view text, std::size_t count)
{
    if (count == 0)
        return {};
    const auto unicode = toUnicode(text);
    const auto ends = icu_text::characterEnds(unicode, count);
    const int32_t cut = ends && !ends->empty() ? ends->back() : 0;
    return icu_text::toUtf8(unicode.tempSubString(0, cut));
}

} // namespace quillmere::utf8
