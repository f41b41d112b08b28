#include "core/history/ClipSearchWords.h"

#include "core/history/ClipRules.h"

namespace quillmere {

namespace {

bool isLikeSpecial(char c)
{
    return c == '\\' || c == '%' || c == '_';
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Fewer characters than one trigram.
bool shorterThanTrigram(std::string_view word)
{
    return characterCount(word) < 3;
}

} // namespace

ClipSearchWords::ClipSearchWords(std::string_view search) : ClipSearchWords(ClipRules::searchWords(search)) {}

ClipSearchWords::ClipSearchWords(const std::vector<std::string>& words)
{
    for (const auto& word : words) {
        std::string pattern = "%";
        bool escaped = false;
        for (const char c : word) {
            if (isLikeSpecial(c)) {
                pattern += '\\';
                escaped = true;
            }
            pattern += c;
        }
        pattern += '%';
        patterns.push_back(std::move(pattern));
        // The trigram index serves only a plain two-argument LIKE, so the
        // escape clause goes only where a word needs it, and on words under
        // three characters: the index misses those when they take three
        // bytes or more (验证, an emoji), while the escape form scans.
        const bool scan = escaped || shorterThanTrigram(word);
        conditions.emplace_back(scan ? "f.body LIKE ? ESCAPE '\\'" : "f.body LIKE ?");
        indexOnly.push_back(false);
        if (!escaped)
            continue;
        // A body holding the word holds its trigrams in a row, which a phrase
        // of the whole word finds in the index: the tokenizer takes %, _ and
        // the backslash as any other character. The phrase narrows nothing
        // but lets the index find the candidates; a word too short for a
        // trigram is left to the scan.
        if (!shorterThanTrigram(word)) {
            std::string phrase = "\"";
            for (const char c : word)
                phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
            patterns.push_back(phrase + "\"");
            conditions.emplace_back("f.body MATCH ?");
            indexOnly.push_back(true);
        }
    }
}

std::string ClipSearchWords::indexed() const
{
    std::string out;
    for (const auto& condition : conditions) {
        if (!out.empty())
            out += " AND ";
        out += condition;
    }
    return out;
}

std::string ClipSearchWords::all(std::string_view body) const
{
    constexpr std::string_view column = "f.body";
    std::string out;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (indexOnly[i])
            continue;
        if (!out.empty())
            out += " AND ";
        out += body;
        out += std::string_view(conditions[i]).substr(column.size());
    }
    return out;
}

int ClipSearchWords::bind(sqlite::Statement& statement, int firstIndex) const
{
    for (const auto& pattern : patterns)
        statement.bindText(firstIndex++, std::string_view(pattern));
    return firstIndex;
}

int ClipSearchWords::bindChecks(sqlite::Statement& statement, int firstIndex) const
{
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (!indexOnly[i])
            statement.bindText(firstIndex++, std::string_view(patterns[i]));
    }
    return firstIndex;
}

} // namespace quillmere
