#pragma once

#include "core/history/ClipCollection.h"
#include "core/history/ClipFilter.h"
#include "core/history/ClipItem.h"
#include "core/history/ClipKind.h"
#include "core/support/Sha256.h"
#include "core/support/Sqlite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillmere {

struct ClipSearchWords;
struct ShortWordSearch;
class WalCheckpointer;

// One connection to the clipboard history: "History.sqlite" with its search
// table, and the "Payloads" folder of rich-text and picture files beside it.
//
// No lock and no queue: one thread at a time per instance; another thread
// opens its own store on the same folder (WAL lets them work together).
//
// Only opening, `add` and `createCollection` throw (ClipStoreError, or a
// std::system_error from the file system). Every other operation handles its
// own failures and answers empty, absent, 0 or with no change.
class ClipStore {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr int currentVersion = 3;

    // Opens or creates the history in `folder`.
    explicit ClipStore(std::filesystem::path folder);
    ~ClipStore();
    ClipStore(const ClipStore&) = delete;
    ClipStore& operator=(const ClipStore&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& payloadFolder() const { return payloadFolder_; }
    std::filesystem::path payloadURL(std::string_view name) const { return payloadFolder_ / name; }

    // SHA-256 of the kind's stored name, ":" and the content bytes.
    static crypto::Sha256Digest hash(ClipKind kind, std::span<const std::uint8_t> data);
    static crypto::Sha256Digest hash(ClipKind kind, std::string_view text);

    // Reads.
    int count();
    std::optional<ClipItem> find(std::span<const std::uint8_t> hash);
    std::optional<ClipItem> item(std::int64_t id);
    std::vector<ClipItem> items(ClipFilter filter, std::string_view search, int limit);
    // The clip used last, pinned or not; on a tie the one listed first.
    std::optional<ClipItem> mostRecentlyUsed();
    // The clips of one collection, newest addition first.
    std::vector<ClipItem> items(std::int64_t collectionID, std::string_view search, int limit);
    std::vector<ClipCollection> collections();
    std::set<std::int64_t> collections(std::int64_t clipID);

    // The first items of `items(filter, search, limit)`, found without
    // scanning every search body: at least `count` of them, or all up to
    // `limit` when that costs no more. `whole` says nothing more follows;
    // otherwise the rest is for a full `items` call (off the GUI thread).
    struct Page {
        std::vector<ClipItem> items;
        bool whole = true;
    };
    Page leadingItems(ClipFilter filter, std::string_view search, int count, int limit);

    // Search words of one or two characters, which the trigram index cannot
    // serve, are looked up in an index of the search bodies kept in memory.
    // Reading every body takes a while: build it on a store of its own, off
    // the GUI thread, and hand it to the store that searches. It is brought
    // up to date on each search after the history changed.
    std::unique_ptr<ShortWordSearch> indexShortWords();
    void useShortWords(std::unique_ptr<ShortWordSearch> index);
    bool hasShortWords() const { return shortWords_ != nullptr; }

    // Changes. The caller de-duplicates: `find` first, then `touch` or `add`.
    ClipItem add(ClipKind kind, std::string_view text, const std::optional<Bytes>& rich,
                 const std::optional<Bytes>& image, std::span<const std::uint8_t> hash,
                 const std::optional<std::string>& app, std::optional<double> ttl, double now);
    void touch(std::int64_t id, const std::optional<std::string>& app, std::optional<double> ttl, double now);
    void markUsed(std::int64_t id, double now);
    void setPinned(std::int64_t id, bool pinned);
    void setRecognizedText(std::int64_t id, std::string_view text);
    void deleteItem(std::int64_t id);
    // Without `includingPinned`, pinned clips and members of collections stay.
    void clear(bool includingPinned);
    // Removes expired, too old and surplus clips (never pinned or collected
    // ones); answers how many were handed to the removal.
    int purge(double now, std::optional<double> maxAge, std::optional<int> maxCount);

    ClipCollection createCollection(std::string_view name, std::string_view symbol);
    void renameCollection(std::int64_t id, std::string_view to);
    void deleteCollection(std::int64_t id);
    void add(std::int64_t itemID, std::int64_t to, double now);
    void remove(std::int64_t itemID, std::int64_t from);

private:
    using Binder = std::function<void(sqlite::Statement&)>;

    void migrate();
    void exec(const std::string& sql);
    sqlite::Statement prepare(std::string_view sql);
    std::int64_t scalar(std::string_view sql);
    std::vector<ClipItem> query(std::string_view sql, const Binder& bind);
    std::optional<ClipItem> readItem(const sqlite::Statement& statement) const;
    // The newest matches found by walking clips in order of last use. With
    // `vouched` they are the indexed query's answer; otherwise only its
    // first rows, maybe none.
    struct RecentWalk {
        std::vector<std::int64_t> ids;
        bool vouched = false;
    };
    RecentWalk recentMatches(const std::optional<ClipKind>& kind, bool pinnedOnly, const ClipSearchWords& words,
                             int limit);
    // The answer from the short-word index, or nothing when it cannot give
    // one cheaply (no index, or only common short words).
    std::optional<std::vector<ClipItem>> shortWordMatches(const std::optional<ClipKind>& kind, bool pinnedOnly,
                                                          const std::vector<std::string>& wordList,
                                                          const ClipSearchWords& words, int limit);
    bool catchUpShortWords();
    // The listed clips of these ids, in this order; unreadable ones left out.
    std::optional<std::vector<ClipItem>> itemsWithIds(const std::vector<std::int64_t>& ids);
    std::vector<ClipItem> indexedItems(const std::optional<ClipKind>& kind, ClipFilter filter,
                                       const ClipSearchWords& words, int limit);
    sqlite::Statement& cached(const std::string& sql);
    // Runs one change statement; true when it finished.
    bool change(std::string_view sql, const Binder& bind);
    void rollback();
    // Removes the clips `select` names inside one write transaction, then
    // their payloads; answers how many were named.
    int removeRows(const std::function<std::vector<ClipItem>()>& select);
    void deletePayloads(const std::vector<ClipItem>& items);

    std::filesystem::path folder_;
    std::filesystem::path payloadFolder_;
    sqlite::Connection db_;
    std::map<std::string, sqlite::Statement, std::less<>> cached_;
    // Checkpoints off the committing thread; unhooked before db_ closes.
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::unique_ptr<ShortWordSearch> shortWords_;
    // Removes stray payload files once per folder and process, on a
    // connection of its own; stopped and joined first on destruction.
    std::jthread sweeper_;
};

} // namespace quillmere
