// Searches with a word of one or two characters: the trigram index cannot
// find them, and scanning every search body takes far too long in a large
// history. The in-memory index names the few clips that hold a rare short
// word, or says that no clip holds it; each named clip is then checked by
// the same conditions as the indexed query.
#include "core/history/ClipSchema.h"
#include "core/history/ClipSearchWords.h"
#include "core/history/ClipStore.h"
#include "core/history/ShortWordSearch.h"

#include <sqlite3.h>

#include <algorithm>

namespace quillmere {

namespace {

// A key held by more clips than this is common: a walk from the newest clip
// finds its page sooner than checking every clip that holds it.
std::size_t commonAt(std::int64_t clips)
{
    return std::max<std::size_t>(256, static_cast<std::size_t>(clips / 128));
}

std::string_view textOf(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

} // namespace

namespace {

// The largest ids and their creation times, as the catch-up compares them.
bool readNewest(sqlite::Connection& db, std::map<std::int64_t, double>& newest)
{
    sqlite::Statement statement;
    if (db.prepare("SELECT id, created FROM clip ORDER BY id DESC LIMIT " + std::to_string(ShortWordSearch::trackedIds),
                   statement) != SQLITE_OK
        || !statement)
        return false;
    newest.clear();
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW)
        newest.emplace(statement.columnInt64(0), statement.columnDouble(1));
    return result == SQLITE_DONE;
}

} // namespace

std::unique_ptr<ShortWordSearch> ClipStore::indexShortWords()
{
    // The marks come first: whatever changes while the bodies are read is
    // found again by the first catch-up.
    sqlite::Statement marks;
    if (db_.prepare("SELECT count(*), max(used) FROM clip", marks) != SQLITE_OK || !marks || marks.step() != SQLITE_ROW)
        return nullptr;
    auto search = std::make_unique<ShortWordSearch>(commonAt(marks.columnInt64(0)));
    if (!marks.isNull(1))
        search->usedMark = marks.columnDouble(1);
    if (!readNewest(db_, search->newest))
        return nullptr;

    sqlite::Statement bodies;
    if (db_.prepare("SELECT f.id, c.kind = 'image' AND c.ocr IS NULL, f.c0 FROM clip_fts_content f "
                    "JOIN clip c ON c.id = f.id ORDER BY f.id",
                    bodies) != SQLITE_OK
        || !bodies)
        return nullptr;
    int result = SQLITE_ROW;
    while ((result = bodies.step()) == SQLITE_ROW) {
        const std::int64_t id = bodies.columnInt64(0);
        search->index.add(id, textOf(bodies.get(), 2));
        if (bodies.columnInt64(1) != 0)
            search->awaitingText.push_back(id);
    }
    if (result != SQLITE_DONE)
        return nullptr;
    return search;
}

void ClipStore::useShortWords(std::unique_ptr<ShortWordSearch> index)
{
    shortWords_ = std::move(index);
    if (shortWords_) {
        shortWords_->dataVersion = -1;
        shortWords_->changes = -1;
    }
}

bool ClipStore::catchUpShortWords()
{
    ShortWordSearch& search = *shortWords_;
    sqlite::Statement version;
    if (db_.prepare("PRAGMA data_version", version) != SQLITE_OK || !version || version.step() != SQLITE_ROW)
        return false;
    const std::int64_t dataVersion = version.columnInt64(0);
    const std::int64_t changes = sqlite3_total_changes64(db_.get());
    if (dataVersion == search.dataVersion && changes == search.changes)
        return true;

    sqlite::Statement body;
    if (db_.prepare("SELECT c0 FROM clip_fts_content WHERE id = ?", body) != SQLITE_OK || !body)
        return false;
    const auto addBody = [&](std::int64_t id, bool awaiting) {
        body.bindInt64(1, id);
        if (body.step() == SQLITE_ROW)
            search.index.add(id, textOf(body.get(), 0));
        body.reset();
        if (awaiting && std::ranges::find(search.awaitingText, id) == search.awaitingText.end())
            search.awaitingText.push_back(id);
    };
    const auto fresh = [&](const char* sql, double bound, const auto& isNew) {
        sqlite::Statement rows;
        if (db_.prepare(sql, rows) != SQLITE_OK || !rows)
            return false;
        rows.bindDouble(1, bound);
        int result = SQLITE_ROW;
        while ((result = rows.step()) == SQLITE_ROW) {
            if (isNew(rows.columnInt64(0), rows.columnDouble(1)))
                addBody(rows.columnInt64(0), rows.columnInt64(2) != 0);
            search.usedMark = std::max(search.usedMark, rows.columnDouble(3));
        }
        return result == SQLITE_DONE;
    };

    const double mark = search.usedMark;
    // Ids at the top that are new, or were given to a new clip.
    const double lowestTracked = search.newest.empty() ? 0 : double(search.newest.begin()->first);
    const bool topRead = fresh("SELECT id, created, kind = 'image' AND ocr IS NULL, used FROM clip WHERE id >= ?",
                               lowestTracked, [&](std::int64_t id, double created) {
                                   const auto known = search.newest.find(id);
                                   return known == search.newest.end() || known->second != created;
                               });
    // Clips made since the last use seen; those used again keep their bodies.
    const bool recentRead = topRead
                            && fresh("SELECT id, created, kind = 'image' AND ocr IS NULL, used FROM clip WHERE used >= ?",
                                     mark, [&](std::int64_t, double created) { return created >= mark; });
    if (!recentRead || !readNewest(db_, search.newest))
        return false;

    // Pictures whose text was recognised since.
    sqlite::Statement waiting;
    if (db_.prepare("SELECT ocr IS NULL FROM clip WHERE id = ?", waiting) != SQLITE_OK || !waiting)
        return false;
    std::erase_if(search.awaitingText, [&](std::int64_t id) {
        waiting.bindInt64(1, id);
        const bool gone = waiting.step() != SQLITE_ROW;
        const bool recognised = !gone && waiting.columnInt64(0) == 0;
        waiting.reset();
        if (recognised)
            addBody(id, false);
        return gone || recognised;
    });

    search.dataVersion = dataVersion;
    search.changes = changes;
    return true;
}

std::optional<std::vector<ClipItem>> ClipStore::shortWordMatches(const std::optional<ClipKind>& kind, bool pinnedOnly,
                                                                 const std::vector<std::string>& wordList,
                                                                 const ClipSearchWords& words, int limit)
{
    if (!shortWords_)
        return std::nullopt;
    if (!catchUpShortWords()) {
        // Searching goes on without it; a new one can be made.
        shortWords_.reset();
        return std::nullopt;
    }
    const std::vector<std::int64_t>* fewest = nullptr;
    for (const auto& word : wordList) {
        if (!ShortWordIndex::isShort(word))
            continue;
        const auto found = shortWords_->index.find(word);
        if (found.extent == ShortWordIndex::Extent::nowhere)
            return std::vector<ClipItem>{};
        if (found.extent == ShortWordIndex::Extent::few && (!fewest || found.clips->size() < fewest->size()))
            fewest = found.clips;
    }
    if (!fewest)
        return std::nullopt;

    // Each candidate through the indexed query's own conditions.
    std::string sql = "SELECT c.used, (SELECT " + words.all("f.c0") +
                      " FROM clip_fts_content f WHERE f.id = c.id) FROM clip c WHERE c.id = ?";
    if (kind)
        sql += " AND c.kind = ?";
    else if (pinnedOnly)
        sql += " AND c.pinned = 1";
    sqlite::Statement check;
    if (db_.prepare(sql, check) != SQLITE_OK || !check)
        return std::nullopt;
    const int idIndex = words.bindChecks(check, 1);
    if (kind)
        check.bindText(idIndex + 1, rawValue(*kind));

    struct Match {
        double used;
        std::int64_t id;
    };
    std::vector<Match> matches;
    for (const std::int64_t id : *fewest) {
        check.bindInt64(idIndex, id);
        const int step = check.step();
        if (step == SQLITE_ROW) {
            const int type = check.columnType(0);
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
                return std::nullopt;
            if (check.columnInt64(1) != 0)
                matches.push_back({check.columnDouble(0), id});
        } else if (step != SQLITE_DONE) {
            return std::nullopt;
        }
        check.reset();
    }
    std::ranges::sort(matches, [](const Match& a, const Match& b) { return a.used > b.used; });

    // Ties come in whatever order the indexed query's plan gives them: left
    // to it, as the walk leaves them.
    const std::size_t listed = std::min(matches.size(), static_cast<std::size_t>(std::max(limit, 1)));
    for (std::size_t i = 0; i + 1 < matches.size() && i < listed; ++i)
        if (matches[i].used == matches[i + 1].used)
            return std::nullopt;
    std::vector<std::int64_t> ids;
    ids.reserve(listed);
    for (std::size_t i = 0; i < listed; ++i)
        ids.push_back(matches[i].id);
    return itemsWithIds(ids);
}

} // namespace quillmere
