#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>

struct sqlite3;

namespace quillmere {

// Moves the write-ahead log's checkpoints (which copy and sync the database
// file) from the committing thread to a thread and connection of their own,
// so that a commit only appends to the log. When the log outgrows the
// backstop anyway, the committing connection checkpoints as SQLite would.
class WalCheckpointer {
public:
    static constexpr int pagesBeforeCheckpoint = 1000;
    static constexpr int backstopPages = 10 * pagesBeforeCheckpoint;

    // Hooks `connection` (which must outlive this object) to checkpoint the
    // database at `database` in the background.
    WalCheckpointer(sqlite3* connection, std::filesystem::path database);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    static int committed(void* self, sqlite3* connection, const char* name, int pages);
    void run(std::stop_token stop);

    sqlite3* connection_;
    std::filesystem::path database_;
    std::mutex lock_;
    std::condition_variable_any wake_;
    bool pending_ = false;
    std::jthread thread_;
};

} // namespace quillmere
