#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text rules shared by the menu bar model: characters are grapheme clusters,
// classed by their first code point; strings compare by canonical equivalence.
namespace quillmere::menubar_text {

enum class CharClass { letter, number, newline, blank, other };

struct Grapheme {
    std::string text;
    CharClass kind = CharClass::other;
    // Has a numeric type; true also for letters such as Roman or CJK numerals.
    bool numeric = false;
};

std::vector<Grapheme> graphemes(std::string_view text);

// Removes blanks (space separators and tab) from both ends, whole characters
// at a time: a blank carrying a combining mark goes too, unlike with
// charset::trimWhitespace.
std::string trimBlanks(std::string_view text);

// Equal when letter case is ignored.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Folded for search (case, diacritics, width; no locale), then blank-trimmed.
std::string foldAndTrim(std::string_view text);

bool contains(std::string_view text, std::string_view part);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);

} // namespace quillmere::menubar_text
