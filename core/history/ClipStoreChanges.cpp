// The history store's changes. Only `add` and `createCollection` throw; the
// others leave the database as it was when they fail.
//
// Multi-row changes run in one "BEGIN IMMEDIATE" transaction. Payload files
// are written before it and deleted again if it fails; removed clips lose
// their payload files only after the commit.
#include "core/history/ClipRules.h"
#include "core/history/ClipStore.h"
#include "core/history/ClipStoreError.h"
#include "core/history/PayloadFile.h"
#include "core/history/PayloadName.h"
#include "core/support/CharacterClass.h"

#include <sqlite3.h>

#include <system_error>
#include <unordered_set>

namespace quillmere {

namespace {

constexpr const char* kInsertClip = "INSERT INTO clip (kind, text, rich, image, app, hash, created, used, ttl)\n"
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kInsertSearchBody = "INSERT INTO clip_fts (rowid, body) VALUES (?, ?)";
// Pinned clips and members of collections are never purged, nor cleared
// unless asked.
constexpr const char* kAllClips = "SELECT id, kind, text, rich, image, ocr, app, created, used, pinned, ttl FROM clip";
constexpr const char* kUnprotectedClips =
    "SELECT id, kind, text, rich, image, ocr, app, created, used, pinned, ttl FROM clip"
    " WHERE pinned = 0 AND id NOT IN (SELECT clip FROM collection_item)";
constexpr const char* kExpiredClips =
    "SELECT id, kind, text, rich, image, ocr, app, created, used, pinned, ttl FROM clip"
    " WHERE ttl IS NOT NULL AND used + ttl <= ? AND pinned = 0 AND id NOT IN (SELECT clip FROM collection_item)";
constexpr const char* kOldClips =
    "SELECT id, kind, text, rich, image, ocr, app, created, used, pinned, ttl FROM clip"
    " WHERE pinned = 0 AND id NOT IN (SELECT clip FROM collection_item) AND used < ?";
constexpr const char* kSurplusClips =
    "SELECT id, kind, text, rich, image, ocr, app, created, used, pinned, ttl FROM clip"
    " WHERE pinned = 0 AND id NOT IN (SELECT clip FROM collection_item)\nORDER BY used DESC LIMIT -1 OFFSET ?";

void removeFiles(const std::vector<std::filesystem::path>& files)
{
    for (const auto& file : files) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

// Steps a cached statement once, then resets it and clears its bindings
// whatever the outcome.
void stepCached(sqlite::Statement& statement, sqlite3* db)
{
    const int result = statement.step();
    std::string message = result == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    statement.reset();
    statement.clearBindings();
    if (result != SQLITE_DONE)
        throw ClipStoreError("step: " + message);
}

} // namespace

ClipItem ClipStore::add(ClipKind kind, std::string_view text, const std::optional<Bytes>& rich,
                        const std::optional<Bytes>& image, std::span<const std::uint8_t> hash,
                        const std::optional<std::string>& app, std::optional<double> ttl, double now)
{
    std::vector<std::filesystem::path> written;
    std::optional<std::string> richName;
    std::optional<std::string> imageName;
    try {
        if (rich) {
            richName = payload::makeName(now, payload::richExtension);
            payload::writeAtomically(payloadURL(*richName), *rich);
            written.push_back(payloadURL(*richName));
        }
        if (image) {
            imageName = payload::makeName(now, payload::imageExtension);
            payload::writeAtomically(payloadURL(*imageName), *image);
            written.push_back(payloadURL(*imageName));
        }
        exec("BEGIN IMMEDIATE");
    } catch (...) {
        removeFiles(written);
        throw;
    }

    try {
        auto& insert = cached(kInsertClip);
        insert.bindText(1, rawValue(kind));
        insert.bindText(2, text);
        insert.bindText(3, richName);
        insert.bindText(4, imageName);
        insert.bindText(5, app);
        insert.bindBlob(6, hash);
        insert.bindDouble(7, now);
        insert.bindDouble(8, now);
        insert.bindDouble(9, ttl);
        stepCached(insert, db_.get());
        const auto id = db_.lastInsertRowid();

        auto& body = cached(kInsertSearchBody);
        body.bindInt64(1, id);
        body.bindText(2, std::string_view(ClipRules::fold(text)));
        stepCached(body, db_.get());

        exec("COMMIT");

        ClipItem item;
        item.id = id;
        item.kind = kind;
        item.text = std::string(text);
        item.richPath = richName;
        item.imagePath = imageName;
        item.app = app;
        item.created = now;
        item.used = now;
        item.ttl = ttl;
        return item;
    } catch (const ClipStoreError&) {
        rollback();
        removeFiles(written);
        throw;
    }
}

void ClipStore::touch(std::int64_t id, const std::optional<std::string>& app, std::optional<double> ttl, double now)
{
    change("UPDATE clip SET used = ?, app = COALESCE(?, app), ttl = ? WHERE id = ?", [&](sqlite::Statement& s) {
        s.bindDouble(1, now);
        s.bindText(2, app);
        s.bindDouble(3, ttl);
        s.bindInt64(4, id);
    });
}

void ClipStore::markUsed(std::int64_t id, double now)
{
    change("UPDATE clip SET used = ? WHERE id = ?", [&](sqlite::Statement& s) {
        s.bindDouble(1, now);
        s.bindInt64(2, id);
    });
}

void ClipStore::setPinned(std::int64_t id, bool pinned)
{
    change("UPDATE clip SET pinned = ? WHERE id = ?", [&](sqlite::Statement& s) {
        s.bindInt64(1, pinned ? 1 : 0);
        s.bindInt64(2, id);
    });
}

void ClipStore::setRecognizedText(std::int64_t id, std::string_view text)
{
    try {
        exec("BEGIN IMMEDIATE");
    } catch (const ClipStoreError&) {
        return;
    }
    const bool stored = change("UPDATE clip SET ocr = ? WHERE id = ?", [&](sqlite::Statement& s) {
        s.bindText(1, text);
        s.bindInt64(2, id);
    });
    if (!stored)
        return rollback();

    const auto clip = item(id);
    std::string body = clip ? clip->text : std::string();
    body += '\n';
    body += text;
    const bool indexed = change("UPDATE clip_fts SET body = ? WHERE rowid = ?", [&](sqlite::Statement& s) {
        s.bindText(1, std::string_view(ClipRules::fold(body)));
        s.bindInt64(2, id);
    });
    if (!indexed)
        return rollback();
    try {
        exec("COMMIT");
    } catch (const ClipStoreError&) {
        rollback();
    }
}

void ClipStore::deleteItem(std::int64_t id)
{
    removeRows([&] {
        std::vector<ClipItem> clips;
        if (auto clip = item(id))
            clips.push_back(std::move(*clip));
        return clips;
    });
}

void ClipStore::clear(bool includingPinned)
{
    removeRows([&] {
        try {
            return query(includingPinned ? kAllClips : kUnprotectedClips, {});
        } catch (const ClipStoreError&) {
            return std::vector<ClipItem>{};
        }
    });
}

int ClipStore::purge(double now, std::optional<double> maxAge, std::optional<int> maxCount)
{
    return removeRows([&] {
        std::vector<ClipItem> candidates;
        const auto collect = [&](std::string_view sql, const Binder& bind) {
            try {
                auto found = query(sql, bind);
                candidates.insert(candidates.end(), std::make_move_iterator(found.begin()),
                                  std::make_move_iterator(found.end()));
            } catch (const ClipStoreError&) {
            }
        };

        collect(kExpiredClips, [&](sqlite::Statement& s) { s.bindDouble(1, now); });
        if (maxAge) {
            collect(kOldClips, [&](sqlite::Statement& s) { s.bindDouble(1, now - *maxAge); });
        }
        if (maxCount) {
            collect(kSurplusClips, [&](sqlite::Statement& s) { s.bindInt64(1, *maxCount < 0 ? 0 : *maxCount); });
        }

        std::unordered_set<std::int64_t> seen;
        std::vector<ClipItem> doomed;
        for (auto& clip : candidates) {
            if (seen.insert(clip.id).second)
                doomed.push_back(std::move(clip));
        }
        return doomed;
    });
}

ClipCollection ClipStore::createCollection(std::string_view name, std::string_view symbol)
{
    const auto trimmed = charset::trimUnicodeWhiteSpace(name);
    if (trimmed.empty())
        throw ClipStoreError("A collection needs a name.");
    std::int64_t position = 1;
    try {
        position = scalar("SELECT COALESCE(MAX(position), 0) + 1 FROM collection");
    } catch (const ClipStoreError&) {
    }

    auto insert = prepare("INSERT INTO collection (name, symbol, position) VALUES (?, ?, ?)");
    insert.bindText(1, trimmed);
    insert.bindText(2, symbol);
    insert.bindInt64(3, position);
    if (insert.step() != SQLITE_DONE)
        throw ClipStoreError("step: " + db_.errorMessage());
    return ClipCollection{db_.lastInsertRowid(), std::string(trimmed), std::string(symbol), 0};
}

void ClipStore::renameCollection(std::int64_t id, std::string_view to)
{
    const auto trimmed = charset::trimUnicodeWhiteSpace(to);
    if (trimmed.empty())
        return;
    change("UPDATE collection SET name = ? WHERE id = ?", [&](sqlite::Statement& s) {
        s.bindText(1, trimmed);
        s.bindInt64(2, id);
    });
}

void ClipStore::deleteCollection(std::int64_t id)
{
    try {
        exec("BEGIN IMMEDIATE");
    } catch (const ClipStoreError&) {
        return;
    }
    const auto bindID = [&](sqlite::Statement& s) { s.bindInt64(1, id); };
    if (!change("DELETE FROM collection_item WHERE collection = ?", bindID) ||
        !change("DELETE FROM collection WHERE id = ?", bindID))
        return rollback();
    try {
        exec("COMMIT");
    } catch (const ClipStoreError&) {
        rollback();
    }
}

void ClipStore::add(std::int64_t itemID, std::int64_t to, double now)
{
    change("INSERT OR IGNORE INTO collection_item (collection, clip, added) VALUES (?, ?, ?)",
           [&](sqlite::Statement& s) {
               s.bindInt64(1, to);
               s.bindInt64(2, itemID);
               s.bindDouble(3, now);
           });
}

void ClipStore::remove(std::int64_t itemID, std::int64_t from)
{
    change("DELETE FROM collection_item WHERE collection = ? AND clip = ?", [&](sqlite::Statement& s) {
        s.bindInt64(1, from);
        s.bindInt64(2, itemID);
    });
}

bool ClipStore::change(std::string_view sql, const Binder& bind)
{
    sqlite::Statement statement;
    if (db_.prepare(sql, statement) != SQLITE_OK || !statement)
        return false;
    bind(statement);
    return statement.step() == SQLITE_DONE;
}

void ClipStore::rollback()
{
    std::string ignored;
    db_.exec("ROLLBACK", ignored);
}

int ClipStore::removeRows(const std::function<std::vector<ClipItem>()>& select)
{
    // Chosen inside the write transaction: a clip pinned or collected on
    // another connection meanwhile is never taken.
    try {
        exec("BEGIN IMMEDIATE");
    } catch (const ClipStoreError&) {
        return 0;
    }
    const std::vector<ClipItem> clips = select();
    if (clips.empty()) {
        rollback();
        return 0;
    }
    try {
        {
            std::vector<sqlite::Statement> statements;
            for (const auto* sql : {"DELETE FROM clip WHERE id = ?", "DELETE FROM clip_fts WHERE rowid = ?",
                                    "DELETE FROM collection_item WHERE clip = ?"})
                statements.push_back(prepare(sql));
            for (const auto& clip : clips) {
                for (auto& statement : statements) {
                    statement.reset();
                    statement.bindInt64(1, clip.id);
                    if (statement.step() != SQLITE_DONE)
                        throw ClipStoreError("delete: " + db_.errorMessage());
                }
            }
        } // the statements are finalized before the commit
        exec("COMMIT");
    } catch (const ClipStoreError&) {
        rollback();
        return static_cast<int>(clips.size());
    }
    deletePayloads(clips);
    return static_cast<int>(clips.size());
}

void ClipStore::deletePayloads(const std::vector<ClipItem>& clips)
{
    for (const auto& clip : clips) {
        // Names were checked when the rows were read; check again here, since
        // a deletion outside the payload folder must never happen.
        if (clip.richPath && payload::isName(*clip.richPath, payload::richExtension))
            removeFiles({payloadURL(*clip.richPath)});
        if (clip.imagePath && payload::isName(*clip.imagePath, payload::imageExtension))
            removeFiles({payloadURL(*clip.imagePath)});
    }
}

} // namespace quillmere
