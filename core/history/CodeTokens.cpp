#include "core/history/CodeTokens.h"

#include "core/support/Graphemes.h"

#include <unicode/uchar.h>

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

void push(std::vector<Token>& tokens, std::string text, Kind kind)
{
    if (kind == Kind::plain && !tokens.empty() && tokens.back().kind == Kind::plain) {
        tokens.back().text += text;
        return;
    }
    tokens.push_back({std::move(text), kind});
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
    std::vector<Token> tokens;
    const Characters characters = utf8::graphemes(text);
    const std::size_t n = characters.size();
    const bool hasInclude = text.find("#include") != std::string_view::npos;

    std::size_t i = 0;
    while (i < n) {
        const std::string_view c = characters[i];
        if (c == "/" && i + 1 < n && characters[i + 1] == "/") {
            push(tokens, join(characters, i, n), Kind::comment);
            break;
        }
        if (c == "#" && (i == 0 || characters[i - 1] == " ") && !hasInclude) {
            push(tokens, join(characters, i, n), Kind::comment);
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
            push(tokens, join(characters, i, j), Kind::string);
            i = j;
            continue;
        }
        if (isNumeric(c)) {
            std::size_t j = i + 1;
            while (j < n && (isNumeric(characters[j]) || characters[j] == "." || characters[j] == "x" || isHexDigit(characters[j])))
                ++j;
            push(tokens, join(characters, i, j), Kind::number);
            i = j;
            continue;
        }
        if (isLetter(c) || c == "_") {
            std::size_t j = i + 1;
            while (j < n && (isLetter(characters[j]) || isNumeric(characters[j]) || characters[j] == "_"))
                ++j;
            auto word = join(characters, i, j);
            const Kind kind = keywords().contains(word) ? Kind::keyword : Kind::plain;
            push(tokens, std::move(word), kind);
            i = j;
            continue;
        }
        push(tokens, std::string(c), isOneOf(c, kPunctuation) ? Kind::punctuation : Kind::plain);
        ++i;
    }
    return tokens;
}

} // namespace quillmere::CodeTokens
