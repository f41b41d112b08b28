#pragma once

#include "core/history/ClipRules.h"
#include "core/support/Sqlite.h"
#include "mcp/Request.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::mcp {

// How the rows of a search are found.
enum class RowSource {
    searchTable, // candidates from the history's trigram search table first
    everyRow,    // every row in order of last use
};

// One history row as the server sees it, without its texts: those are read
// apart (`HistoryRows::texts`), only for rows that need them.
struct HistoryRow {
    std::int64_t id = 0;
    std::optional<std::string> kind;
    std::optional<std::string> app;
    double created = 0;
    double used = 0;
    bool pinned = false;
    std::optional<std::string> image;
    std::vector<std::uint8_t> hash;
    bool hasOcr = false;

private:
    friend class HistoryRows;
    int textType = 0;
    int ocrType = 0;
    std::optional<std::string> textValue; // a number stored as text
    std::optional<std::string> ocrValue;
};

// The history database, read-only, in one read transaction.
class HistoryRows {
public:
    // Longest text or recognised text the server reads, in bytes: no longer
    // than the history records.
    static constexpr std::size_t maxTextBytes = ClipRules::maxTextBytes;

    // Throws MCPError::Case::unavailable when "History.sqlite" is not a
    // regular file reached without a link, or cannot be opened read-only.
    explicit HistoryRows(const std::filesystem::path& folder);
    ~HistoryRows();
    HistoryRows(const HistoryRows&) = delete;
    HistoryRows& operator=(const HistoryRows&) = delete;

    struct Texts {
        std::string text;
        std::optional<std::string> ocr;
    };

    // The row's text and recognised text; nothing when either holds more
    // than `maxTextBytes`, which are then never loaded.
    std::optional<Texts> texts(const HistoryRow& row);

    // Hands the rows the request's id, time and lifetime conditions let
    // through to `take`, by last use, newest first (ties: higher id first),
    // until `take` has answered true `request.limit` times. With search words
    // and `RowSource::searchTable`, rows that cannot hold every word are
    // passed over, which changes only the time spent.
    void visit(const Request& request, RowSource source, double now, const std::function<bool(const HistoryRow&)>& take);

    // Most candidates the search table may give before every row is walked
    // instead: a common word fills a page from the newest rows at once.
    static constexpr int candidateBudget = 2000;
    // Rows a search walks from the newest before it asks the search table.
    static constexpr int walkBudget = 100;

private:
    class TextReader;

    static HistoryRow readRow(const sqlite::Statement& statement);
    std::optional<sqlite::Statement> narrowed(const Request& request, double now);
    sqlite::Statement everyRow(const Request& request, double now, bool prefilter);

    sqlite::Connection db_;
    std::unique_ptr<TextReader> texts_;
    std::unique_ptr<TextReader> ocrs_;
};

} // namespace quillmere::mcp
