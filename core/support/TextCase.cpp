#include "core/support/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace quillmere::text {

namespace {

icu::UnicodeString toUnicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// ASCII maps to ASCII the same way in every locale; no need for ICU.
std::string mappedAscii(std::string_view text, char from, char to)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= from && c <= static_cast<char>(from + 25))
            c = static_cast<char>(c - from + to);
    }
    return out;
}

} // namespace

std::string uppercased(std::string_view text)
{
    if (isAscii(text))
        return mappedAscii(text, 'a', 'A');
    auto unicode = toUnicode(text);
    return toUtf8(unicode.toUpper(icu::Locale::getRoot()));
}

std::string lowercased(std::string_view text)
{
    if (isAscii(text))
        return mappedAscii(text, 'A', 'a');
    auto unicode = toUnicode(text);
    return toUtf8(unicode.toLower(icu::Locale::getRoot()));
}

} // namespace quillmere::text
