#include "mcp/HistoryRows.h"

#include "core/history/ClipRules.h"
#include "core/history/ClipSearchWords.h"
#include "mcp/McpError.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <unordered_set>

namespace quillmere::mcp {

namespace {

// Texts are sized by their type alone here (typeof reads no content); a
// number stored in their place is small and comes as text.
constexpr std::string_view kColumns =
    "c.id, c.kind, typeof(c.text), CASE WHEN typeof(c.text) IN ('integer', 'real') THEN CAST(c.text AS TEXT) END, "
    "typeof(c.ocr), CASE WHEN typeof(c.ocr) IN ('integer', 'real') THEN CAST(c.ocr AS TEXT) END, "
    "c.app, c.created, c.used, c.pinned, c.image, c.hash";
constexpr std::string_view kConditions =
    "(:id IS NULL OR c.id = :id) AND c.created BETWEEN :from AND :to "
    "AND (c.ttl IS NULL OR (c.ttl != :code AND c.used + c.ttl > :now))";
constexpr int kVerdictColumn = 12; // after kColumns: whether the row may match
constexpr std::string_view kOrder = " ORDER BY c.used DESC, c.id DESC";

[[noreturn]] void unavailable()
{
    throw MCPError(MCPError::Case::unavailable);
}

int typeOf(std::string_view name)
{
    if (name == "text")
        return SQLITE_TEXT;
    if (name == "blob")
        return SQLITE_BLOB;
    if (name == "null")
        return SQLITE_NULL;
    return SQLITE_INTEGER;
}

void bindNamed(sqlite::Statement& statement, const char* name, double value)
{
    if (const int index = sqlite3_bind_parameter_index(statement.get(), name); index > 0)
        statement.bindDouble(index, value);
}

void bindConditions(sqlite::Statement& statement, const Request& request, double now)
{
    if (const int index = sqlite3_bind_parameter_index(statement.get(), ":id"); index > 0 && request.id)
        statement.bindInt64(index, *request.id);
    bindNamed(statement, ":from", request.from);
    bindNamed(statement, ":to", request.to);
    bindNamed(statement, ":code", ClipRules::codeLife);
    bindNamed(statement, ":now", now);
}

} // namespace

// Reads one text column of a row through a blob handle, which knows the
// value's size before reading any of it.
class HistoryRows::TextReader {
public:
    TextReader(sqlite3* db, const char* column) : db_(db), column_(column) {}
    ~TextReader() { close(); }
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The bytes; nothing when over the bound. Throws when unreadable.
    std::optional<std::string> read(std::int64_t id)
    {
        const int opened = blob_ ? sqlite3_blob_reopen(blob_, id)
                                 : sqlite3_blob_open(db_, "main", "clip", column_, id, 0, &blob_);
        if (opened != SQLITE_OK) {
            close();
            unavailable();
        }
        const int size = sqlite3_blob_bytes(blob_);
        if (size < 0 || static_cast<std::size_t>(size) > maxTextBytes)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (size > 0 && sqlite3_blob_read(blob_, bytes.data(), size, 0) != SQLITE_OK)
            unavailable();
        return bytes;
    }

private:
    void close()
    {
        if (blob_)
            sqlite3_blob_close(blob_);
        blob_ = nullptr;
    }

    sqlite3* db_;
    const char* column_;
    sqlite3_blob* blob_ = nullptr;
};

HistoryRows::HistoryRows(const std::filesystem::path& folder)
{
    // A FIFO or device in place of the database would block or mislead the
    // open; only a regular file, not reached through a link, is opened.
    const auto path = folder / "History.sqlite";
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        unavailable();
    try {
        db_ = sqlite::Connection(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW);
    } catch (const sqlite::OpenError&) {
        unavailable();
    }
    if (sqlite3_db_readonly(db_.get(), "main") != 1)
        unavailable();
    // One snapshot for every statement of the call.
    std::string ignored;
    if (db_.exec("BEGIN", ignored) != SQLITE_OK)
        unavailable();
    texts_ = std::make_unique<TextReader>(db_.get(), "text");
    ocrs_ = std::make_unique<TextReader>(db_.get(), "ocr");
}

HistoryRows::~HistoryRows() = default;

std::optional<HistoryRows::Texts> HistoryRows::texts(const HistoryRow& row)
{
    const auto read = [&](TextReader& reader, int type, const std::optional<std::string>& value)
        -> std::optional<std::optional<std::string>> {
        if (type == SQLITE_NULL)
            return std::optional<std::string>();
        if (type == SQLITE_INTEGER)
            return std::optional<std::string>(value.value_or(""));
        auto bytes = reader.read(row.id);
        if (!bytes)
            return std::nullopt;
        return std::optional<std::string>(std::move(*bytes));
    };
    auto text = read(*texts_, row.textType, row.textValue);
    if (!text)
        return std::nullopt;
    auto ocr = read(*ocrs_, row.ocrType, row.ocrValue);
    if (!ocr)
        return std::nullopt;
    return Texts{std::move(text->value_or("")), std::move(*ocr)};
}

std::optional<sqlite::Statement> HistoryRows::narrowed(const Request& request, double now)
{
    const ClipSearchWords words(request.words);
    const auto matches = words.indexed();

    // Rare words have few candidates; past the budget the walk is quicker.
    sqlite::Statement count;
    const auto countSql = "SELECT count(*) FROM (SELECT 1 FROM clip_fts f WHERE " + matches + " LIMIT " +
                          std::to_string(candidateBudget + 1) + ")";
    if (db_.prepare(countSql, count) != SQLITE_OK || !count)
        return std::nullopt;
    words.bind(count, 1);
    if (count.step() != SQLITE_ROW || count.columnInt64(0) > candidateBudget)
        return std::nullopt;

    // The candidates drive the join; only they are read and sorted.
    sqlite::Statement statement;
    const auto sql = "SELECT " + std::string(kColumns) + ", 1 FROM (SELECT f.rowid AS hit FROM clip_fts f WHERE " +
                     matches + ") AS m CROSS JOIN clip c ON c.id = m.hit WHERE " + std::string(kConditions) +
                     std::string(kOrder);
    if (db_.prepare(sql, statement) != SQLITE_OK || !statement)
        return std::nullopt;
    words.bind(statement, 1);
    bindConditions(statement, request, now);
    return statement;
}

sqlite::Statement HistoryRows::everyRow(const Request& request, double now, bool prefilter)
{
    // The search table's copy of each row's folded text tells cheaply which
    // rows cannot match (a row without one is still looked at). It is a
    // column, not a condition, so that each step visits one row and the walk
    // stays bounded.
    const ClipSearchWords words(request.words);
    const std::string verdict = prefilter && !words.empty()
        ? "COALESCE((SELECT " + words.all("f.c0") + " FROM clip_fts_content f WHERE f.id = c.id), 1)"
        : "1";
    const std::string sql = "SELECT " + std::string(kColumns) + ", " + verdict + " FROM clip c WHERE " +
                            std::string(kConditions) + std::string(kOrder);

    sqlite::Statement statement;
    if (prefilter && !words.empty() && (db_.prepare(sql, statement) != SQLITE_OK || !statement))
        return everyRow(request, now, false);
    if (!statement && (db_.prepare(sql, statement) != SQLITE_OK || !statement))
        unavailable();
    bindConditions(statement, request, now);
    if (prefilter && !words.empty())
        words.bindChecks(statement, sqlite3_bind_parameter_index(statement.get(), ":now") + 1);
    return statement;
}

HistoryRow HistoryRows::readRow(const sqlite::Statement& statement)
{
    HistoryRow row;
    row.id = statement.columnInt64(0);
    row.kind = statement.columnText(1);
    row.textType = typeOf(statement.columnText(2).value_or("null"));
    row.textValue = statement.columnText(3);
    row.ocrType = typeOf(statement.columnText(4).value_or("null"));
    row.ocrValue = statement.columnText(5);
    row.hasOcr = row.ocrType != SQLITE_NULL;
    row.app = statement.columnText(6);
    row.created = statement.columnDouble(7);
    row.used = statement.columnDouble(8);
    row.pinned = statement.columnInt64(9) != 0;
    row.image = statement.columnText(10);
    row.hash = statement.columnBlob(11);
    return row;
}

void HistoryRows::visit(const Request& request, RowSource source, double now,
                        const std::function<bool(const HistoryRow&)>& take)
{
    const bool search = source == RowSource::searchTable && !request.words.empty();
    auto walk = everyRow(request, now, search);
    int taken = 0;
    int walked = 0;
    std::unordered_set<std::int64_t> seen;
    // Steps `statement` until the limit is reached, it ends, or `more` says
    // stop; false when it ended.
    const auto run = [&](sqlite::Statement& statement, const std::function<bool()>& more, bool skipSeen) {
        while (taken < request.limit && more()) {
            const int step = statement.step();
            if (step == SQLITE_DONE)
                return false;
            if (step != SQLITE_ROW)
                unavailable();
            const auto row = readRow(statement);
            if (skipSeen && seen.contains(row.id))
                continue;
            if (search)
                seen.insert(row.id);
            ++walked;
            if (statement.columnInt64(kVerdictColumn) == 0)
                continue;
            if (take(row))
                ++taken;
        }
        return true;
    };

    // A common word fills the page from the newest rows; only a search that
    // has not within a short walk asks the search table for its candidates.
    // Both go in the same order, so the candidates go on where the walk
    // stopped, passing over the rows it has seen.
    const auto always = [] { return true; };
    if (!search) {
        run(walk, always, false);
        return;
    }
    if (!run(walk, [&] { return walked < walkBudget; }, false) || taken >= request.limit)
        return;
    if (auto candidates = narrowed(request, now)) {
        walk.finalize();
        run(*candidates, always, true);
    } else {
        run(walk, always, false);
    }
}

} // namespace quillmere::mcp
