#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Thin owners of SQLite handles. They translate nothing: callers read result
// codes and SQLite's messages themselves and word their own errors.
namespace quillmere::sqlite {

// A connection that could not be opened; the message is SQLite's own.
class OpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* handle) : handle_(handle) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    // Texts and blobs are copied by SQLite (transient binding).
    void bindText(int index, std::string_view text);
    void bindBlob(int index, std::span<const std::uint8_t> bytes);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindNull(int index);
    void bindText(int index, const std::optional<std::string>& text);
    void bindDouble(int index, std::optional<double> value);

    // The raw result code: SQLITE_ROW, SQLITE_DONE or an error.
    int step();
    void reset();
    void clearBindings();
    void finalize();

    int columnType(int index) const;
    bool isNull(int index) const;
    std::int64_t columnInt64(int index) const;
    double columnDouble(int index) const;
    // NULL reads as absent.
    std::optional<std::string> columnText(int index) const;
    std::vector<std::uint8_t> columnBlob(int index) const;

private:
    sqlite3_stmt* handle_ = nullptr;
};

class Connection {
public:
    // How long a statement waits for another connection's lock.
    static constexpr int busyTimeoutMilliseconds = 5000;

    Connection() = default;
    // `flags` are sqlite3_open_v2 flags. Throws OpenError with SQLite's
    // message, or "out of memory" when no handle came back. Every connection
    // waits up to `busyTimeoutMilliseconds` for a lock.
    Connection(const std::filesystem::path& path, int flags);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    std::string errorMessage() const;

    // Runs one or more statements; on failure returns the code and fills
    // `error` with SQLite's message (empty when it gave none).
    int exec(const std::string& sql, std::string& error);

    // Prepares the whole text; returns the result code. `statement` is left
    // empty when nothing was made.
    int prepare(std::string_view sql, Statement& statement);

    std::int64_t lastInsertRowid() const;

private:
    sqlite3* handle_ = nullptr;
};

} // namespace quillmere::sqlite
