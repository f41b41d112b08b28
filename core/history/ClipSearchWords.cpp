#include "core/history/ClipSearchWords.h"

#include "core/history/ClipRules.h"
#include "core/support/Utf8.h"

namespace quillmere {

namespace {

bool isLikeSpecial(char c)
{
    return c == '\\' || c == '%' || c == '_';
}

// The longest run without LIKE's special characters that the trigram index
// can use (three characters or more); empty when there is none.
std::string longestPlainStretch(std::string_view word)
{
    std::string_view best;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= word.size(); ++i) {
        if (i < word.size() && !isLikeSpecial(word[i]))
            continue;
        const auto run = word.substr(start, i - start);
        if (utf8::graphemeCount(run) >= 3 && run.size() > best.size())
            best = run;
        start = i + 1;
    }
    return std::string(best);
}

} // namespace

ClipSearchWords::ClipSearchWords(std::string_view search)
{
    for (const auto& word : ClipRules::searchWords(search)) {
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
        // escape clause is added only where a word needs it.
        conditions.emplace_back(escaped ? "f.body LIKE ? ESCAPE '\\'" : "f.body LIKE ?");
        // A body holding the whole word holds each of its plain stretches, so
        // a plain LIKE on the longest one narrows nothing but lets the index
        // find the candidates.
        if (escaped) {
            if (const auto stretch = longestPlainStretch(word); !stretch.empty()) {
                patterns.push_back("%" + stretch + "%");
                conditions.emplace_back("f.body LIKE ?");
            }
        }
    }
}

std::string ClipSearchWords::all(std::string_view body) const
{
    constexpr std::string_view column = "f.body";
    std::string out;
    for (const auto& condition : conditions) {
        if (!out.empty())
            out += " AND ";
        out += body;
        out += condition.substr(column.size());
    }
    return out;
}

void ClipSearchWords::bind(sqlite::Statement& statement, int firstIndex) const
{
    for (const auto& pattern : patterns)
        statement.bindText(firstIndex++, std::string_view(pattern));
}

} // namespace quillmere
