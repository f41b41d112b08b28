#include "core/support/TextCase.h"

#include "core/support/IcuText.h"
#include "core/support/Utf8.h"

#include <unicode/locid.h>

namespace quillmere::text {

namespace {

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
    if (utf8::isAscii(text))
        return mappedAscii(text, 'a', 'A');
    auto unicode = icu_text::toUnicode(text);
    return icu_text::toUtf8(unicode.toUpper(icu::Locale::getRoot()));
}

std::string lowercased(std::string_view text)
{
    if (utf8::isAscii(text))
        return mappedAscii(text, 'A', 'a');
    auto unicode = icu_text::toUnicode(text);
    return icu_text::toUtf8(unicode.toLower(icu::Locale::getRoot()));
}

} // namespace quillmere::text
