#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A language-neutral tokenizer that colours code-looking text: it knows a
// few shapes shared by many languages and one fixed keyword list.
namespace quillmere::CodeTokens {

enum class Kind { plain, keyword, string, number, comment, punctuation };

struct Token {
    std::string text;
    Kind kind = Kind::plain;
    bool operator==(const Token&) const = default;
};

// Built on first use; exact, case-sensitive membership.
const std::unordered_set<std::string_view>& keywords();

// The tokens join back to the text exactly, and no two neighbours are both
// plain. Works on user-perceived characters, so "\r\n" is one character.
std::vector<Token> tokenize(std::string_view text);
// The tokens of the first `characters` characters only, as `tokenize` gives
// them for the whole text (the last one cut off there): for a view that
// shows no more of a huge line, at the cost of those characters.
std::vector<Token> tokenize(std::string_view text, std::size_t characters);

} // namespace quillmere::CodeTokens
