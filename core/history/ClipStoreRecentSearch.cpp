// Search from the newest clip down. A common word fills a page within the
// first few hundred clips, while the trigram index would visit every match
// and sort them all before the limit; a rare word runs out of the walk's
// budget quickly and is left to the index, which is fast for it.
#include "core/history/ClipSchema.h"
#include "core/history/ClipSearchWords.h"
#include "core/history/ClipStore.h"

#include <sqlite3.h>

namespace quillmere {

namespace {

// Rows the walk may visit before the indexed query takes over.
constexpr int kWalkBudget = 4000;
// After this many rows the walk also gives up when its match rate so far
// would not fill the page within the budget.
constexpr int kWalkProbe = 400;

constexpr int kIdColumn = 0;
constexpr int kUsedColumn = 1;
constexpr int kMatchColumn = 2;

} // namespace

ClipStore::RecentWalk ClipStore::recentMatches(const std::optional<ClipKind>& kind, bool pinnedOnly,
                                              const ClipSearchWords& words, int limit)
{
    limit = limit < 1 ? 1 : limit;
    // The search conditions are the indexed query's own, evaluated by SQLite
    // on each walked row, so a row matches here exactly when it matches there.
    // Only the id, the time and the verdict per walked row, so that the walk
    // can stay inside the index; the listed rows are read afterwards. The
    // body is read from the search table's own content table: the same
    // stored value, without a virtual-table cursor per row.
    std::string sql = "SELECT c.id, c.used, (SELECT " + words.all("f.c0") +
                      " FROM clip_fts_content f WHERE f.id = c.id) FROM clip c";
    if (kind)
        sql += " WHERE c.kind = ?";
    else if (pinnedOnly)
        sql += " WHERE c.pinned = 1";
    sql += " ORDER BY c.used DESC LIMIT " + std::to_string(kWalkBudget);

    RecentWalk walk;
    sqlite::Statement statement;
    if (db_.prepare(sql, statement) != SQLITE_OK || !statement)
        return walk;
    const int next = words.bindChecks(statement, 1);
    if (kind)
        statement.bindText(next, rawValue(*kind));

    // Matches that no row left unwalked can come before: those used later
    // than the last row walked, up to the first tie among them.
    std::vector<double> times;
    double lastWalked = 0;
    const auto settled = [&] {
        std::size_t kept = 0;
        while (kept < walk.ids.size() && times[kept] > lastWalked
               && (kept + 1 == walk.ids.size() || times[kept + 1] != times[kept]))
            ++kept;
        walk.ids.resize(kept);
        return walk;
    };

    int walked = 0;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
        ++walked;
        const int type = statement.columnType(kUsedColumn);
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            return settled();
        const double used = statement.columnDouble(kUsedColumn);
        const bool match = statement.columnInt64(kMatchColumn) != 0;
        const double lastUsed = times.empty() ? 0 : times.back();
        lastWalked = used;

        // Matches of equal last use come in whatever order the indexed query's
        // plan gives them, so a tie among the listed rows, or with the next
        // match after them, is left to that query.
        if (static_cast<int>(walk.ids.size()) == limit) {
            if (used != lastUsed)
                break;
            if (match)
                return settled();
            continue;
        }
        if (walked >= kWalkProbe && static_cast<long long>(walk.ids.size()) * kWalkBudget < static_cast<long long>(limit) * walked)
            return settled();
        if (!match)
            continue;
        if (!walk.ids.empty() && used == lastUsed) {
            walk.ids.push_back(statement.columnInt64(kIdColumn));
            times.push_back(used);
            return settled();
        }
        walk.ids.push_back(statement.columnInt64(kIdColumn));
        times.push_back(used);
    }
    // Stopping at the budget says nothing of the rows beyond it.
    if (result != SQLITE_ROW && (result != SQLITE_DONE || walked >= kWalkBudget))
        return settled();
    walk.vouched = true;
    return walk;
}

std::optional<std::vector<ClipItem>> ClipStore::itemsWithIds(const std::vector<std::int64_t>& ids)
{
    // Unreadable rows use up the limit and are left out, as in the indexed query.
    std::vector<ClipItem> found;
    if (ids.empty())
        return found;
    sqlite::Statement read;
    if (db_.prepare("SELECT " + std::string(schema::clipColumns) + " FROM clip WHERE id = ?", read) != SQLITE_OK || !read)
        return std::nullopt;
    for (const auto id : ids) {
        read.bindInt64(1, id);
        if (read.step() != SQLITE_ROW)
            return std::nullopt;
        if (auto item = readItem(read))
            found.push_back(std::move(*item));
        read.reset();
    }
    return found;
}

} // namespace quillmere
