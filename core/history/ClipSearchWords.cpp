#include "core/history/ClipSearchWords.h"

#include "core/history/ClipRules.h"

namespace quillmere {

ClipSearchWords::ClipSearchWords(std::string_view search)
{
    for (const auto& word : ClipRules::searchWords(search)) {
        std::string pattern = "%";
        bool escaped = false;
        for (const char c : word) {
            if (c == '\\' || c == '%' || c == '_') {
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
