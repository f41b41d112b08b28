#include "core/support/Characters.h"

#include "core/support/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace quillmere::chars {

namespace {

// Making a character break iterator is costly; each thread keeps one.
icu::BreakIterator* characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            it.reset();
        return it;
    }();
    return iterator.get();
}

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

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
    if (text.empty())
        return out;
    if (isAscii(text)) {
        // CR LF is the only cluster of more than one ASCII character.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t length = (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            out.push_back(text.substr(i, length));
            i += length - 1;
        }
        return out;
    }
    icu::BreakIterator* it = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status) || !it) {
        utext_close(utext);
        out.push_back(text);
        return out;
    }
    it->setText(utext, status);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next()) {
        out.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        start = end;
    }
    // The iterator keeps a pointer to the UText: detach before closing it.
    it->setText(icu::UnicodeString());
    utext_close(utext);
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

bool isWhitespace(char32_t scalar)
{
    return u_isUWhiteSpace(static_cast<UChar32>(scalar));
}

bool isLetterOrNumber(char32_t scalar)
{
    const auto c = static_cast<UChar32>(scalar);
    return u_isUAlphabetic(c) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isControl(char32_t scalar)
{
    return u_charType(static_cast<UChar32>(scalar)) == U_CONTROL_CHAR;
}

std::string trimmed(std::string_view text)
{
    const std::string valid = utf8::sanitized(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(valid.data());
    const auto length = static_cast<int32_t>(valid.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (!u_isUWhiteSpace(c))
            break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, 0, previous, c);
        if (!u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return valid.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string withoutControls(std::string_view text, bool keepLineFeeds)
{
    return filterScalars(text, [&](char32_t c) { return !isControl(c) || (keepLineFeeds && c == U'\n'); });
}

std::string nfc(std::string_view text)
{
    if (isAscii(text))
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    const std::string valid = utf8::sanitized(text);
    if (U_FAILURE(status))
        return valid;
    const auto source = icu::UnicodeString::fromUTF8(valid);
    icu::UnicodeString normalized = normalizer->normalize(source, status);
    if (U_FAILURE(status))
        return valid;
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    if (isAscii(a) && isAscii(b))
        return false;
    return nfc(a) == nfc(b);
}

std::string lowercased(std::string_view text)
{
    auto unicode = icu::UnicodeString::fromUTF8(utf8::sanitized(text));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace quillmere::chars
