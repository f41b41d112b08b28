#include "core/history/CodeTokens.h"

#include "core/support/Graphemes.h"

#include <unicode/uchar.h>

#include <cstdint>

namespace quillmere::CodeTokens {

namespace {

using Characters = std::vector<std::string_view>;

constexpr std::string_view kPunctuation = "{}()[];:,.<>=+-*/!&|?";

char32_t lead(std::string_view character)
{
    return utf8::firstCodePoint(character);
}

bool isNumeric(std::string_view character)
{
    const auto c = static_cast<UChar32>(lead(character));
    return c != 0 && u_getNumericValue(c) != U_NO_NUMERIC_VALUE;
}

bool isLetter(std::string_view character)
{
    const auto c = static_cast<UChar32>(lead(character));
    return c != 0 && u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

bool isHexDigit(std::string_view character)
{
    if (character.size() != 1)
        return false;
    const char c = character[0];
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isOneOf(std::string_view character, std::string_view set)
{
    return character.size() == 1 && set.find(character[0]) != std::string_view::npos;
}

// Joins characters [from, to) back into text.
std::string join(const Characters& characters, std::size_t from, std::size_t to)
{
    if (from >= to)
        return {};
    const char* begin = characters[from].data();
    const char* end = characters[to - 1].data() + characters[to - 1].size();
    return std::string(begin, static_cast<std::size_t>(end - begin));
}

// The longest keyword: a word this long or longer is plain.
constexpr std::size_t kLongestKeyword = 9;

// A token as the characters [from, to) of the text.
struct Span {
    std::size_t from;
    std::size_t to;
    Kind kind;
};

void push(std::vector<Span>& spans, Span span)
{
    if (span.kind == Kind::plain && !spans.empty() && spans.back().kind == Kind::plain) {
        spans.back().to = span.to;
        return;
    }
    spans.push_back(span);
}

bool isKeyword(const Characters& characters, std::size_t from, std::size_t to)
{
    return to - from <= kLongestKeyword && keywords().contains(join(characters, from, to));
}

// Whether "#" may start a comment is decided by the whole text, which may
// be longer than the characters given.
std::vector<Span> spans(const Characters& characters, bool hasInclude)
{
    std::vector<Span> out;
    const std::size_t n = characters.size();
    std::size_t i = 0;
    while (i < n) {
        const std::string_view c = characters[i];
        if (c == "/" && i + 1 < n && characters[i + 1] == "/") {
            push(out, {i, n, Kind::comment});
            break;
        }
        if (c == "#" && (i == 0 || characters[i - 1] == " ") && !hasInclude) {
            push(out, {i, n, Kind::comment});
            break;
        }
        if (c == "\"" || c == "'" || c == "`") {
            std::size_t j = i + 1;
            while (j < n) {
                if (characters[j] == "\\") {
                    j += 2;
                    continue;
                }
                if (characters[j] == c) {
                    ++j;
                    break;
                }
                ++j;
            }
            j = std::min(j, n);
            push(out, {i, j, Kind::string});
            i = j;
            continue;
        }
        if (isNumeric(c)) {
            std::size_t j = i + 1;
            while (j < n && (isNumeric(characters[j]) || characters[j] == "." || characters[j] == "x" || isHexDigit(characters[j])))
                ++j;
            push(out, {i, j, Kind::number});
            i = j;
            continue;
        }
        if (isLetter(c) || c == "_") {
            std::size_t j = i + 1;
            while (j < n && (isLetter(characters[j]) || isNumeric(characters[j]) || characters[j] == "_"))
                ++j;
            push(out, {i, j, isKeyword(characters, i, j) ? Kind::keyword : Kind::plain});
            i = j;
            continue;
        }
        push(out, {i, i + 1, isOneOf(c, kPunctuation) ? Kind::punctuation : Kind::plain});
        ++i;
    }
    return out;
}

std::vector<Token> tokens(const Characters& characters, const std::vector<Span>& spans, std::size_t end)
{
    std::vector<Token> out;
    out.reserve(spans.size());
    for (const Span& span : spans) {
        if (span.from >= end)
            break;
        out.push_back({join(characters, span.from, std::min(span.to, end)), span.kind});
    }
    return out;
}

} // namespace

const std::unordered_set<std::string_view>& keywords()
{
    static const std::unordered_set<std::string_view> set{
        "func", "let", "var", "if", "else", "for", "while", "return", "import", "class", "struct", "enum",
        "def", "const", "function", "public", "private", "static", "async", "await", "try", "catch",
        "throw", "new", "true", "false", "nil", "null", "None", "True", "False", "self", "this", "in",
        "from", "export", "default", "switch", "case", "break", "continue", "guard", "fn", "pub", "use",
        "mut", "impl", "type", "interface", "extends", "package", "void", "int", "string", "bool",
        "SELECT", "FROM", "WHERE", "select", "from", "where", "and", "or", "not", "lambda", "yield",
        "with", "as", "do", "then", "end", "elif"};
    return set;
}

std::vector<Token> tokenize(std::string_view text)
{
    const Characters characters = utf8::graphemes(text);
    const bool hasInclude = text.find("#include") != std::string_view::npos;
    return tokens(characters, spans(characters, hasInclude), characters.size());
}

std::vector<Token> tokenize(std::string_view text, std::size_t characters)
{
    // Enough characters after the end to tell whether a word cut there is a
    // keyword; past that no rule reaches back before the end.
    const std::size_t reach = characters > SIZE_MAX - kLongestKeyword - 1 ? SIZE_MAX : characters + kLongestKeyword + 1;
    const Characters leading = utf8::leadingGraphemes(text, reach);
    const bool hasInclude = text.find("#include") != std::string_view::npos;
    return tokens(leading, spans(leading, hasInclude), std::min(characters, leading.size()));
}

} // namespace quillmere::CodeTokens
