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

// The longest run without LIKE's special characters that the trigram index
// can use; empty when there is none.
std::string longestPlainStretch(std::string_view word)
{
    std::string_view best;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= word.size(); ++i) {
        if (i < word.size() && !isLikeSpecial(word[i]))
            continue;
        const auto run = word.substr(start, i - start);
        if (!shorterThanTrigram(run) && run.size() > best.size())
            best = run;
        start = i + 1;
    }
    return std::string(best);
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
