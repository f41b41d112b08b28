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

} // namespace

std::string uppercased(std::string_view text)
{
    auto unicode = toUnicode(text);
    return toUtf8(unicode.toUpper(icu::Locale::getRoot()));
}

std::string lowercased(std::string_view text)
{
    auto unicode = toUnicode(text);
    return toUtf8(unicode.toLower(icu::Locale::getRoot()));
}

} // namespace quillmere::text
