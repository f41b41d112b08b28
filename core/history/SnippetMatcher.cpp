#include "core/history/SnippetMatcher.h"

#include "core/support/Characters.h"

#include <algorithm>

namespace quillmere {

namespace {

bool endsLine(std::string_view character)
{
    switch (chars::firstScalar(character)) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r':
    case U'\u0085': case U'\u2028': case U'\u2029':
        return true;
    default:
        return false;
    }
}

bool isErase(std::string_view character)
{
    return character == "\b" || character == "\x7F";
}

} // namespace

SnippetMatcher::SnippetMatcher(const std::vector<Snippet>& snippets)
{
    for (const auto& snippet : snippets) {
        if (snippet.isUsable())
            snippets_.push_back({snippet, chars::split(snippet.abbreviation).size(), chars::nfc(snippet.abbreviation)});
    }
    std::stable_sort(snippets_.begin(), snippets_.end(), [](const Candidate& a, const Candidate& b) { return a.length > b.length; });
    longest_ = snippets_.empty() ? 0 : snippets_.front().length;
}

void SnippetMatcher::reset()
{
    typed_.clear();
    clipped_ = false;
}

std::optional<Snippet> SnippetMatcher::type(std::string_view characters)
{
    if (longest_ < 1)
        return std::nullopt;
    const std::size_t bound = longest_ + 65;
    for (const auto character : chars::split(characters)) {
        if (isErase(character)) {
            const auto typed = chars::split(typed_);
            if (!typed.empty())
                typed_.resize(static_cast<std::size_t>(typed.back().data() - typed_.data()));
            continue;
        }
        if (endsLine(character)) {
            reset();
            continue;
        }
        typed_.append(character);
        const auto typed = chars::split(typed_);
        if (typed.size() > bound) {
            const auto keepFrom = static_cast<std::size_t>(typed[typed.size() - bound].data() - typed_.data());
            typed_.erase(0, keepFrom);
            clipped_ = true;
        }
        if (auto hit = match()) {
            reset();
            return hit;
        }
    }
    return std::nullopt;
}

std::optional<Snippet> SnippetMatcher::match() const
{
    const auto typed = chars::split(typed_);
    for (const auto& candidate : snippets_) {
        if (candidate.length > typed.size())
            continue;
        const std::size_t start = typed.size() - candidate.length;
        const auto offset = static_cast<std::size_t>(typed[start].data() - typed_.data());
        if (chars::nfc(std::string_view(typed_).substr(offset)) != candidate.normalized)
            continue;
        if (start == 0) {
            if (!clipped_)
                return candidate.snippet;
            continue;
        }
        if (!chars::isLetterOrNumber(chars::firstScalar(typed[start - 1])))
            return candidate.snippet;
    }
    return std::nullopt;
}

} // namespace quillmere
