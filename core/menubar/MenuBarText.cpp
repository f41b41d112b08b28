#include "core/menubar/MenuBarText.h"

#include "core/support/CharacterClass.h"
#include "core/support/Characters.h"
#include "core/support/IcuText.h"
#include "core/support/TextFold.h"

#include <unicode/uchar.h>

namespace quillmere::menubar_text {

namespace {

CharClass classify(UChar32 c)
{
    if (charset::isNewline(static_cast<char32_t>(c)))
        return CharClass::newline;
    if (charset::isWhitespace(static_cast<char32_t>(c)))
        return CharClass::blank;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC))
        return CharClass::letter;
    if (u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
        return CharClass::number;
    return CharClass::other;
}

} // namespace

std::vector<Grapheme> graphemes(std::string_view text)
{
    std::vector<Grapheme> out;
    const auto unicode = icu_text::toUnicode(text);
    const auto ends = icu_text::characterEnds(unicode);
    if (!ends)
        return out;
    int32_t start = 0;
    for (const int32_t end : *ends) {
        const UChar32 first = unicode.char32At(start);
        out.push_back({icu_text::toUtf8(unicode.tempSubString(start, end - start)), classify(first),
            u_getIntPropertyValue(first, UCHAR_NUMERIC_TYPE) != U_NT_NONE});
        start = end;
    }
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

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    auto left = icu_text::toUnicode(chars::nfc(a));
    auto right = icu_text::toUnicode(chars::nfc(b));
    return left.foldCase() == right.foldCase();
}

std::string foldAndTrim(std::string_view text)
{
    return trimBlanks(chars::nfc(text::foldForSearch(text)));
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

} // namespace quillmere::menubar_text
