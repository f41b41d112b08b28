#include "core/history/ClipStore.h"

#include "core/history/ClipSchema.h"
#include "core/history/ClipStoreError.h"
#include "core/history/PayloadName.h"
#include "core/history/PayloadSweep.h"
#include "core/history/ShortWordSearch.h"
#include "core/history/WalCheckpointer.h"
#include "core/support/Dates.h"

#include <sqlite3.h>

#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillmere {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kDatabaseMode = 0600;

// Creates the folder and any missing parent with the given mode; an existing
// folder keeps its mode.
void createFolders(const std::filesystem::path& folder, mode_t mode)
{
    std::filesystem::path partial;
    for (const auto& component : folder) {
        partial /= component;
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            throw std::system_error(errno, std::generic_category(), "Cannot create " + partial.string());
    }
    if (!std::filesystem::is_directory(folder))
        throw std::system_error(std::make_error_code(std::errc::not_a_directory), folder.string());
}

// The database file gets its mode at creation, before SQLite opens it.
void createEmptyFile(const std::filesystem::path& path, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0)
        ::close(fd);
}

// Stray payloads are looked for at most once per start of the process, for
// each history folder.
bool firstOpenInProcess(const std::filesystem::path& folder)
{
    static std::mutex lock;
    static std::set<std::filesystem::path> swept;
    std::error_code ignored;
    auto canonical = std::filesystem::weakly_canonical(folder, ignored);
    const std::lock_guard guard(lock);
    return swept.insert(canonical.empty() ? folder : canonical).second;
}

} // namespace

ClipStore::ClipStore(std::filesystem::path folder)
    : folder_(std::move(folder)), payloadFolder_(folder_ / "Payloads")
{
    createFolders(payloadFolder_, kFolderMode);
    const auto database = folder_ / "History.sqlite";
    createEmptyFile(database, kDatabaseMode);
    try {
        db_ = sqlite::Connection(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    } catch (const sqlite::OpenError& error) {
        throw ClipStoreError(std::string("Cannot open the history: ") + error.what());
    }
    migrate();
    checkpointer_ = std::make_unique<WalCheckpointer>(db_.get(), database);
    if (firstOpenInProcess(folder_)) {
        sweeper_ = std::jthread([folder = folder_](std::stop_token stop) {
            try {
                payload::removeStrays(folder, dates::now(), std::move(stop));
            } catch (...) {
                // Housekeeping only: a failure leaves the files for next time.
            }
        });
    }
}

ClipStore::~ClipStore() = default;

crypto::Sha256Digest ClipStore::hash(ClipKind kind, std::span<const std::uint8_t> data)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return crypto::sha256({rawValue(kind), ":", bytes});
}

crypto::Sha256Digest ClipStore::hash(ClipKind kind, std::string_view text)
{
    return crypto::sha256({rawValue(kind), ":", text});
}

void ClipStore::migrate()
{
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
    const auto version = static_cast<std::int32_t>(scalar("PRAGMA user_version"));

    std::vector<std::string_view> steps;
    if (version <= 0)
        steps = {schema::clip, schema::clipHash, schema::clipUsed, schema::clipFts};
    if (version <= 1) {
        steps.insert(steps.end(), {schema::collection, schema::collectionItem, schema::collectionItemClip});
    }
    if (version <= 2)
        steps.push_back(schema::clipOrder);
    for (const auto statement : steps)
        exec(std::string(statement));

    // A newer version belongs to a newer copy of the app: use the file as it
    // is and leave its version alone.
    if (version < currentVersion)
        exec("PRAGMA user_version = " + std::to_string(currentVersion));
}

void ClipStore::exec(const std::string& sql)
{
    std::string message;
    if (db_.exec(sql, message) != SQLITE_OK)
        throw ClipStoreError(message.empty() ? "unknown error" : message);
}

sqlite::Statement ClipStore::prepare(std::string_view sql)
{
    sqlite::Statement statement;
    if (db_.prepare(sql, statement) != SQLITE_OK || !statement)
        throw ClipStoreError("prepare: " + db_.errorMessage());
    return statement;
}

std::int64_t ClipStore::scalar(std::string_view sql)
{
    auto statement = prepare(sql);
    if (statement.step() != SQLITE_ROW)
        throw ClipStoreError("scalar: " + db_.errorMessage());
    return statement.columnInt64(0);
}

std::vector<ClipItem> ClipStore::query(std::string_view sql, const Binder& bind)
{
    auto statement = prepare(sql);
    if (bind)
        bind(statement);
    std::vector<ClipItem> items;
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
        if (auto item = readItem(statement))
            items.push_back(std::move(*item));
    }
    if (result != SQLITE_DONE)
        throw ClipStoreError("query: " + db_.errorMessage());
    return items;
}

std::optional<ClipItem> ClipStore::readItem(const sqlite::Statement& statement) const
{
    const auto kindName = statement.columnText(1);
    const auto kind = kindName ? clipKindFromRawValue(*kindName) : std::nullopt;
    if (!kind)
        return std::nullopt;

    ClipItem item;
    item.id = statement.columnInt64(0);
    item.kind = *kind;
    item.text = statement.columnText(2).value_or("");
    item.richPath = statement.columnText(3);
    item.imagePath = statement.columnText(4);
    item.ocrText = statement.columnText(5);
    item.app = statement.columnText(6);
    item.created = statement.columnDouble(7);
    item.used = statement.columnDouble(8);
    item.pinned = statement.columnInt64(9) != 0;
    if (!statement.isNull(10))
        item.ttl = statement.columnDouble(10);

    // A payload name of any other shape is no payload: the store must never
    // be pointed at a file outside its payload folder.
    if (item.richPath && !payload::isName(*item.richPath, payload::richExtension))
        item.richPath.reset();
    if (item.imagePath && !payload::isName(*item.imagePath, payload::imageExtension))
        item.imagePath.reset();
    return item;
}

sqlite::Statement& ClipStore::cached(const std::string& sql)
{
    if (const auto found = cached_.find(sql); found != cached_.end())
        return found->second;
    return cached_.emplace(sql, prepare(sql)).first->second;
}

} // namespace quillmere
