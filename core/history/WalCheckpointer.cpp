#include "core/history/WalCheckpointer.h"

#include "core/support/Sqlite.h"

#include <sqlite3.h>

namespace quillmere {

WalCheckpointer::WalCheckpointer(sqlite3* connection, std::filesystem::path database)
    : connection_(connection), database_(std::move(database))
{
    thread_ = std::jthread([this](std::stop_token stop) { run(std::move(stop)); });
    // Replaces SQLite's own automatic checkpoint on this connection.
    sqlite3_wal_hook(connection_, &WalCheckpointer::committed, this);
}

WalCheckpointer::~WalCheckpointer()
{
    sqlite3_wal_hook(connection_, nullptr, nullptr);
    thread_.request_stop();
    wake_.notify_all();
}

int WalCheckpointer::committed(void* self, sqlite3* connection, const char* name, int pages)
{
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (pages >= backstopPages) {
        sqlite3_wal_checkpoint_v2(connection, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= pagesBeforeCheckpoint) {
        {
            const std::lock_guard guard(checkpointer->lock_);
            checkpointer->pending_ = true;
        }
        checkpointer->wake_.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::run(std::stop_token stop)
{
    std::optional<sqlite::Connection> db;
    while (!stop.stop_requested()) {
        {
            std::unique_lock guard(lock_);
            if (!wake_.wait(guard, stop, [this] { return pending_; }))
                return;
            pending_ = false;
        }
        try {
            if (!db)
                db.emplace(database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW);
            // Passive: never waits for readers or writers; what it cannot copy
            // now waits for the next round.
            sqlite3_wal_checkpoint_v2(db->get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } catch (const sqlite::OpenError&) {
            // The backstop on the committing connection still bounds the log.
        }
    }
}

} // namespace quillmere
