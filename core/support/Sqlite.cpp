#include "core/support/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace quillmere::sqlite {

Statement::~Statement()
{
    finalize();
}

Statement::Statement(Statement&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        finalize();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void Statement::bindText(int index, std::string_view text)
{
    sqlite3_bind_text64(handle_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // A zero-length blob, never NULL, for empty input.
    static const std::uint8_t empty = 0;
    sqlite3_bind_blob64(handle_, index, bytes.empty() ? &empty : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::bindInt64(int index, std::int64_t value)
{
    sqlite3_bind_int64(handle_, index, value);
}

void Statement::bindDouble(int index, double value)
{
    sqlite3_bind_double(handle_, index, value);
}

void Statement::bindNull(int index)
{
    sqlite3_bind_null(handle_, index);
}

void Statement::bindText(int index, const std::optional<std::string>& text)
{
    if (text)
        bindText(index, std::string_view(*text));
    else
        bindNull(index);
}

void Statement::bindDouble(int index, std::optional<double> value)
{
    if (value)
        bindDouble(index, *value);
    else
        bindNull(index);
}

int Statement::step()
{
    return sqlite3_step(handle_);
}

void Statement::reset()
{
    sqlite3_reset(handle_);
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(handle_);
}

void Statement::finalize()
{
    if (handle_)
        sqlite3_finalize(std::exchange(handle_, nullptr));
}

int Statement::columnType(int index) const
{
    return sqlite3_column_type(handle_, index);
}

bool Statement::isNull(int index) const
{
    return columnType(index) == SQLITE_NULL;
}

std::int64_t Statement::columnInt64(int index) const
{
    return sqlite3_column_int64(handle_, index);
}

double Statement::columnDouble(int index) const
{
    return sqlite3_column_double(handle_, index);
}

std::optional<std::string> Statement::columnText(int index) const
{
    const auto* text = sqlite3_column_text(handle_, index);
    if (!text)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(handle_, index)));
}

std::vector<std::uint8_t> Statement::columnBlob(int index) const
{
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(handle_, index));
    if (!bytes)
        return {};
    return {bytes, bytes + sqlite3_column_bytes(handle_, index)};
}

Connection::Connection(const std::filesystem::path& path, int flags)
{
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (result != SQLITE_OK || !handle) {
        std::string message = handle ? sqlite3_errmsg(handle) : "out of memory";
        sqlite3_close(handle);
        throw OpenError(message);
    }
    // Another process holding the lock (a checkpoint, WAL recovery, a writer)
    // is waited for instead of failing at once; set before any statement runs.
    sqlite3_busy_timeout(handle, busyTimeoutMilliseconds);
    handle_ = handle;
}

Connection::~Connection()
{
    // close_v2 waits for any statement still alive instead of failing.
    if (handle_)
        sqlite3_close_v2(handle_);
}

Connection::Connection(Connection&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            sqlite3_close_v2(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

std::string Connection::errorMessage() const
{
    return handle_ ? sqlite3_errmsg(handle_) : "out of memory";
}

int Connection::exec(const std::string& sql, std::string& error)
{
    char* message = nullptr;
    const int result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &message);
    error = message ? message : "";
    sqlite3_free(message);
    return result;
}

int Connection::prepare(std::string_view sql, Statement& statement)
{
    sqlite3_stmt* handle = nullptr;
    const int result = sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &handle, nullptr);
    statement = Statement(handle);
    return result;
}

std::int64_t Connection::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(handle_);
}

} // namespace quillmere::sqlite
