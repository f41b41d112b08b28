#include "core/history/ClipSearchWords.h"

#include "core/history/ClipRules.h"

namespace quillmere {

namespace {

// Fewer characters than one trigram.
bool shorterThanTrigram(std::string_view word)
{
    std::size_t characters = 0;
    for (const char c : word) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters == 3)
            return false;
    }
    return true;
}

} // namespace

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
        // escape clause goes only where a word needs it, and on words under
        // three characters: the index misses those when they take three
        // bytes or more (验证, an emoji), while the escape form scans.
        const bool scan = escaped || shorterThanTrigram(word);
        conditions.emplace_back(scan ? "f.body LIKE ? ESCAPE '\\'" : "f.body LIKE ?");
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
