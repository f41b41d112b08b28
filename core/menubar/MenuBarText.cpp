#include "core/menubar/MenuBarText.h"

#include "core/support/TextFold.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace quillmere::menubar_text {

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

bool isNewline(UChar32 c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

CharClass classify(UChar32 c)
{
    if (isNewline(c))
        return CharClass::newline;
    if (u_charType(c) == U_SPACE_SEPARATOR || c == 0x09)
        return CharClass::blank;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC))
        return CharClass::letter;
    if (u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        return CharClass::number;
    return CharClass::other;
}

std::string nfc(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return std::string(text);
    const auto normalized = normalizer->normalize(toUnicode(text), status);
    return U_FAILURE(status) ? std::string(text) : toUtf8(normalized);
}

} // namespace

std::vector<Grapheme> graphemes(std::string_view text)
{
    std::vector<Grapheme> out;
    const auto unicode = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return out;
    it->setText(unicode);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back({toUtf8(unicode.tempSubString(start, end - start)), classify(unicode.char32At(start))});
    return out;
}

std::string trimBlanks(std::string_view text)
{
    const auto parts = graphemes(text);
    std::size_t first = 0;
    std::size_t last = parts.size();
    while (first < last && parts[first].kind == CharClass::blank)
        ++first;
    while (last > first && parts[last - 1].kind == CharClass::blank)
        --last;
    std::string out;
    for (std::size_t i = first; i < last; ++i)
        out += parts[i].text;
    return out;
}

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    return a == b || nfc(a) == nfc(b);
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    auto left = toUnicode(nfc(a));
    auto right = toUnicode(nfc(b));
    return left.foldCase() == right.foldCase();
}

std::string foldAndTrim(std::string_view text)
{
    return trimBlanks(nfc(text::foldForSearch(text)));
}

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string lowercased(std::string_view text)
{
    auto unicode = toUnicode(text);
    return toUtf8(unicode.toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view text)
{
    auto unicode = toUnicode(text);
    return toUtf8(unicode.toUpper(icu::Locale::getRoot()));
}

} // namespace quillmere::menubar_text
