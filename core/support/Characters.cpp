#include "core/support/Characters.h"

#include "core/support/CharacterClass.h"
#include "core/support/IcuText.h"
#include "core/support/Utf8.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quillmere::chars {

namespace {

template <typename Keep>
std::string filterScalars(std::string_view text, Keep keep)
{
    const std::string valid = utf8::sanitized(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(valid.data());
    const auto length = static_cast<int32_t>(valid.size());
    std::string out;
    out.reserve(valid.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (keep(static_cast<char32_t>(c)))
            out.append(valid, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
    }
    return out;
}

} // namespace

std::vector<std::string_view> split(std::string_view text)
{
    std::vector<std::string_view> out;
    icu_text::forEachCharacterView(text, [&](std::string_view character) {
        out.push_back(character);
        return true;
    });
    return out;
}

char32_t firstScalar(std::string_view character)
{
    if (character.empty())
        return U'\uFFFD';
    const auto* bytes = reinterpret_cast<const uint8_t*>(character.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(character.size()), c);
    return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

bool isLetterOrNumber(char32_t scalar)
{
    const auto c = static_cast<UChar32>(scalar);
    return u_isUAlphabetic(c) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::string trimmed(std::string_view text)
{
    return utf8::sanitized(charset::trimUnicodeWhiteSpace(text));
}

std::string withoutControls(std::string_view text, bool keepLineFeeds)
{
    return filterScalars(text, [&](char32_t c) { return !charset::isControlCode(c) || (keepLineFeeds && c == U'\n'); });
}

std::string nfc(std::string_view text)
{
    if (utf8::isAscii(text))
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    const std::string valid = utf8::sanitized(text);
    if (U_FAILURE(status))
        return valid;
    const icu::UnicodeString normalized = normalizer->normalize(icu_text::toUnicode(valid), status);
    return U_FAILURE(status) ? valid : icu_text::toUtf8(normalized);
}

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    if (utf8::isAscii(a) && utf8::isAscii(b))
        return false;
    return nfc(a) == nfc(b);
}

} // namespace quillmere::chars
