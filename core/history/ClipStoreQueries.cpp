// The history store's reads. None throws: a failure answers empty.
#include "core/history/ClipSchema.h"
#include "core/history/ClipSearchWords.h"
#include "core/history/ClipStore.h"
#include "core/history/ClipStoreError.h"
#include "core/history/ClipRules.h"
#include "core/history/ShortWordIndex.h"

#include <sqlite3.h>

#include <algorithm>

namespace quillmere {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty())
            out += separator;
        out += part;
    }
    return out;
}

std::string limitText(int limit)
{
    return std::to_string(limit < 1 ? 1 : limit);
}

std::optional<ClipItem> first(std::vector<ClipItem> items)
{
    if (items.empty())
        return std::nullopt;
    return std::move(items.front());
}

std::optional<ClipKind> kindOf(ClipFilter filter)
{
    switch (filter) {
    case ClipFilter::text: return ClipKind::text;
    case ClipFilter::link: return ClipKind::link;
    case ClipFilter::image: return ClipKind::image;
    case ClipFilter::files: return ClipKind::files;
    case ClipFilter::all:
    case ClipFilter::pinned: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

int ClipStore::count()
{
    try {
        return static_cast<int>(scalar("SELECT COUNT(*) FROM clip"));
    } catch (const ClipStoreError&) {
        return 0;
    }
}

std::optional<ClipItem> ClipStore::find(std::span<const std::uint8_t> hash)
{
    try {
        return first(query("SELECT " + std::string(schema::clipColumns) + " FROM clip WHERE hash = ? LIMIT 1",
                           [&](sqlite::Statement& statement) { statement.bindBlob(1, hash); }));
    } catch (const ClipStoreError&) {
        return std::nullopt;
    }
}

std::optional<ClipItem> ClipStore::item(std::int64_t id)
{
    try {
        return first(query("SELECT " + std::string(schema::clipColumns) + " FROM clip WHERE id = ?",
                           [&](sqlite::Statement& statement) { statement.bindInt64(1, id); }));
    } catch (const ClipStoreError&) {
        return std::nullopt;
    }
}

std::optional<ClipItem> ClipStore::mostRecentlyUsed()
{
    try {
        return first(query("SELECT " + std::string(schema::clipColumns) +
                               " FROM clip ORDER BY used DESC, pinned DESC LIMIT 1",
                           [](sqlite::Statement&) {}));
    } catch (const ClipStoreError&) {
        return std::nullopt;
    }
}

std::vector<ClipItem> ClipStore::items(ClipFilter filter, std::string_view search, int limit)
{
    const auto wordList = ClipRules::searchWords(search);
    const ClipSearchWords words(wordList);
    const auto kind = kindOf(filter);
    const bool pinnedOnly = filter == ClipFilter::pinned;
    if (!words.empty()) {
        if (auto indexed = shortWordMatches(kind, pinnedOnly, wordList, words, limit))
            return std::move(*indexed);
        auto recent = recentMatches(kind, pinnedOnly, words, limit);
        if (recent.vouched) {
            if (auto found = itemsWithIds(recent.ids))
                return std::move(*found);
        }
    }
    return indexedItems(kind, filter, words, limit);
}

std::vector<ClipItem> ClipStore::indexedItems(const std::optional<ClipKind>& kind, ClipFilter filter,
                                              const ClipSearchWords& words, int limit)
{
    std::vector<std::string> conditions;
    if (kind)
        conditions.emplace_back("c.kind = ?");
    else if (filter == ClipFilter::pinned)
        conditions.emplace_back("c.pinned = 1");
    conditions.insert(conditions.end(), words.conditions.begin(), words.conditions.end());

    const std::string where = conditions.empty() ? std::string() : "WHERE " + joined(conditions, " AND ");
    const std::string_view order =
        filter == ClipFilter::all && words.empty() ? "c.pinned DESC, c.used DESC" : "c.used DESC";
    const std::string sql = "SELECT " + std::string(schema::prefixedClipColumns) + " FROM clip c " +
                            std::string(words.join()) + " " + where + " ORDER BY " + std::string(order) +
                            " LIMIT " + limitText(limit);
    try {
        return query(sql, [&](sqlite::Statement& statement) {
            if (kind)
                statement.bindText(1, rawValue(*kind));
            words.bind(statement, kind ? 2 : 1);
        });
    } catch (const ClipStoreError&) {
        return {};
    }
}

ClipStore::Page ClipStore::leadingItems(ClipFilter filter, std::string_view search, int count, int limit)
{
    const auto wordList = ClipRules::searchWords(search);
    const ClipSearchWords words(wordList);
    const auto kind = kindOf(filter);
    const bool pinnedOnly = filter == ClipFilter::pinned;
    if (words.empty())
        return {indexedItems(kind, filter, words, limit), true};
    if (auto indexed = shortWordMatches(kind, pinnedOnly, wordList, words, limit))
        return {std::move(*indexed), true};

    count = std::clamp(count, 1, std::max(limit, 1));
    auto recent = recentMatches(kind, pinnedOnly, words, count);
    // Every word long enough for the trigram index: it finds a page fast.
    const bool indexable = std::ranges::none_of(wordList, [](const std::string& word) { return ShortWordIndex::isShort(word); });
    if (!recent.vouched && indexable) {
        auto page = indexedItems(kind, filter, words, count);
        const bool whole = static_cast<int>(page.size()) < count;
        return {std::move(page), whole};
    }
    auto found = itemsWithIds(recent.ids);
    if (!found)
        return {{}, false};
    const bool whole = recent.vouched && static_cast<int>(recent.ids.size()) < count;
    return {std::move(*found), whole};
}

std::vector<ClipItem> ClipStore::items(std::int64_t collectionID, std::string_view search, int limit)
{
    const ClipSearchWords words(search);
    std::vector<std::string> conditions{"i.collection = ?"};
    conditions.insert(conditions.end(), words.conditions.begin(), words.conditions.end());
    const std::string sql = "SELECT " + std::string(schema::prefixedClipColumns) +
                            " FROM clip c JOIN collection_item i ON i.clip = c.id " + std::string(words.join()) +
                            " WHERE " + joined(conditions, " AND ") + " ORDER BY i.added DESC LIMIT " +
                            limitText(limit);
    try {
        return query(sql, [&](sqlite::Statement& statement) {
            statement.bindInt64(1, collectionID);
            words.bind(statement, 2);
        });
    } catch (const ClipStoreError&) {
        return {};
    }
}

std::vector<ClipCollection> ClipStore::collections()
{
    std::vector<ClipCollection> result;
    sqlite::Statement statement;
    if (db_.prepare("SELECT c.id, c.name, c.symbol, (SELECT COUNT(*) FROM collection_item i WHERE i.collection = "
                    "c.id)\nFROM collection c ORDER BY c.position, c.id",
                    statement) != SQLITE_OK ||
        !statement)
        return result;
    while (statement.step() == SQLITE_ROW) {
        result.push_back(ClipCollection{statement.columnInt64(0), statement.columnText(1).value_or(""),
                                        statement.columnText(2).value_or(std::string(ClipCollection::symbols[0])),
                                        static_cast<int>(statement.columnInt64(3))});
    }
    return result;
}

std::set<std::int64_t> ClipStore::collections(std::int64_t clipID)
{
    std::set<std::int64_t> result;
    sqlite::Statement statement;
    if (db_.prepare("SELECT collection FROM collection_item WHERE clip = ?", statement) != SQLITE_OK || !statement)
        return result;
    statement.bindInt64(1, clipID);
    while (statement.step() == SQLITE_ROW)
        result.insert(statement.columnInt64(0));
    return result;
}

} // namespace quillmere
