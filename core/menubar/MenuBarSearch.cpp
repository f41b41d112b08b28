#include "core/menubar/MenuBarLayout.h"

#include "core/menubar/MenuBarText.h"

#include <algorithm>

namespace quillmere::MenuBarLayout {

namespace mt = menubar_text;

namespace {

bool isWordCharacter(const mt::Grapheme& g)
{
    return g.kind == mt::CharClass::letter || g.kind == mt::CharClass::number;
}

bool someWordStartsWith(const std::vector<mt::Grapheme>& name, std::string_view query)
{
    std::string word;
    const auto check = [&] { return !word.empty() && mt::startsWith(word, query); };
    for (const auto& g : name) {
        if (isWordCharacter(g)) {
            word += g.text;
            continue;
        }
        if (check())
            return true;
        word.clear();
    }
    return check();
}

bool lettersInOrder(const std::vector<mt::Grapheme>& name, std::string_view query)
{
    std::vector<std::string> letters;
    for (const auto& g : name) {
        if (isWordCharacter(g))
            letters.push_back(g.text);
    }
    std::size_t next = 0;
    for (const auto& q : mt::graphemes(query)) {
        if (!isWordCharacter(q))
            continue;
        const auto found = std::find(letters.begin() + static_cast<std::ptrdiff_t>(next), letters.end(), q.text);
        if (found == letters.end())
            return false;
        next = static_cast<std::size_t>(found - letters.begin()) + 1;
    }
    return true;
}

} // namespace

std::optional<int> score(const Item& item, std::string_view q)
{
    const auto n = mt::foldAndTrim(item.name());
    const auto b = mt::foldAndTrim(item.bundleID.value_or(""));
    if (n == q)
        return 100;
    if (mt::startsWith(n, q))
        return 90;
    const auto nameCharacters = mt::graphemes(n);
    if (someWordStartsWith(nameCharacters, q))
        return 80;
    if (mt::contains(n, q))
        return 60;
    if (mt::contains(b, q))
        return 40;
    if (lettersInOrder(nameCharacters, q))
        return 20;
    return std::nullopt;
}

std::vector<Item> search(const std::vector<Item>& items, std::string_view query)
{
    const auto q = mt::foldAndTrim(query);
    std::vector<std::pair<const Item*, int>> scored;
    for (const auto& item : items) {
        if (q.empty()) {
            scored.emplace_back(&item, 0);
        } else if (const auto s = score(item, q)) {
            scored.emplace_back(&item, *s);
        }
    }
    const bool anyAbovePureOrder = std::any_of(scored.begin(), scored.end(), [](const auto& p) { return p.second > 20; });
    if (anyAbovePureOrder)
        std::erase_if(scored, [](const auto& p) { return p.second <= 20; });
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return a.first->frame.minX() > b.first->frame.minX();
    });
    std::vector<Item> out;
    out.reserve(scored.size());
    for (const auto& [item, ignored] : scored)
        out.push_back(*item);
    return out;
}

} // namespace quillmere::MenuBarLayout
