#include "mcp/Access.h"

#include "core/history/ClipKind.h"
#include "core/history/ClipRules.h"
#include "core/history/LegacyMigration.h"
#include "core/history/SmartAction.h"
#include "core/capture/SensitiveText.h"
#include "core/support/Base64.h"
#include "core/support/Dates.h"
#include "core/support/JsonWriter.h"
#include "core/support/TextCase.h"
#include "core/support/Utf8.h"
#include "mcp/McpError.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace quillmere::mcp {

namespace {

constexpr std::size_t kListTextCharacters = 500;

constexpr const char* kHistoryQuery =
    "SELECT id, kind, text, ocr, app, created, used, pinned, image, hash FROM clip\n"
    "WHERE (?1 IS NULL OR id = ?1) AND created BETWEEN ?2 AND ?3\n"
    "AND (ttl IS NULL OR (ttl != ?4 AND used + ttl > ?5))\n"
    "ORDER BY used DESC";

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

[[noreturn]] void fail(MCPError::Case kind)
{
    throw MCPError(kind);
}

std::optional<std::string> textColumn(sqlite3_stmt* statement, int column)
{
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool isOwnScreenshotApp(const std::optional<std::string>& app, const std::string& appID)
{
    return app && (*app == appID || *app == LegacyMigration::oldID);
}

bool isBareNumber(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    const auto last = line.find_last_not_of(" \t");
    const auto core = line.substr(first, last - first + 1);
    return core.size() >= 4 && core.size() <= 8
        && std::all_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Lines split at every line-ending character; empty lines dropped.
std::vector<std::string> nonEmptyLines(std::string_view text)
{
    static constexpr std::array<std::string_view, 4> kMultiByteBreaks{"\u0085", "\u2028", "\u2029", ""};
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        std::size_t breakLength = (c == '\n' || c == '\v' || c == '\f' || c == '\r') ? 1 : 0;
        for (const auto mark : kMultiByteBreaks) {
            if (!mark.empty() && text.substr(i, mark.size()) == mark)
                breakLength = mark.size();
        }
        if (breakLength) {
            if (!current.empty())
                lines.push_back(std::move(current));
            current.clear();
            i += breakLength;
        } else {
            current.push_back(c);
            ++i;
        }
    }
    if (!current.empty())
        lines.push_back(std::move(current));
    return lines;
}

nlohmann::ordered_json textItem(const nlohmann::ordered_json& value)
{
    // The result text escapes slashes, as the platform's writer does by default.
    return {{"type", "text"}, {"text", json::write(value, {.escapeSlashes = true})}};
}

} // namespace

Access::Access(const AccessSettings& settings)
{
    for (const auto app : ClipRules::presetSkips)
        skippedApps_.insert(text::lowercased(std::string(app)));
    if (settings.appRules) {
        for (const auto& [app, rule] : *settings.appRules) {
            if (rule == "skip")
                skippedApps_.insert(text::lowercased(app));
        }
    }
    snippets_ = Snippet::examples();
    if (settings.snippetsList) {
        try {
            snippets_ = Snippet::decodeList(*settings.snippetsList);
        } catch (const std::exception&) {
            // An unreadable list counts as none stored.
        }
    }
}

bool Access::safe(std::string_view text, const std::optional<std::string>& app)
{
    if (text.empty())
        return true;
    if (ClipRules::isVerificationCode(text, app))
        return false;
    static const std::set<SensitiveText::Kind> kEveryKind(SensitiveText::allCases.begin(), SensitiveText::allCases.end());
    if (!SensitiveText::find(text, kEveryKind).empty())
        return false;
    for (auto line : nonEmptyLines(text)) {
        if (line.starts_with(SmartAction::codePrefix))
            line.erase(0, SmartAction::codePrefix.size());
        if (ClipRules::isVerificationCode(line, app) || isBareNumber(line))
            return false;
    }
    return true;
}

nlohmann::ordered_json Access::call(const Request& request, const std::filesystem::path& folder,
    const std::string& appID) const
{
    nlohmann::ordered_json content = nlohmann::ordered_json::array();
    if (request.tool == Tool::snippets) {
        content.push_back(textItem(listSnippets(request)));
        return content;
    }
    auto rows = readHistory(request, folder, appID);
    if (isSingle(request.tool)) {
        if (rows.objects.empty())
            fail(MCPError::Case::missing);
        content.push_back(textItem(rows.objects.front()));
    } else {
        content.push_back(textItem(rows.objects));
    }
    if (rows.preview)
        content.push_back({{"type", "image"}, {"mimeType", "image/jpeg"}, {"data", base64::encode(*rows.preview)}});
    return content;
}

nlohmann::ordered_json Access::listSnippets(const Request& request) const
{
    auto rows = nlohmann::ordered_json::array();
    for (const auto& snippet : snippets_) {
        if (static_cast<int>(rows.size()) >= request.limit)
            break;
        if (!safe(snippet.abbreviation, std::nullopt) || !safe(snippet.text, std::nullopt))
            continue;
        rows.push_back({{"abbreviation", snippet.abbreviation}, {"text", snippet.text}});
    }
    return rows;
}

Access::Rows Access::readHistory(const Request& request, const std::filesystem::path& folder,
    const std::string& appID) const
{
    sqlite3* rawDb = nullptr;
    const auto path = (folder / "History.sqlite").string();
    const int opened = sqlite3_open_v2(path.c_str(), &rawDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    const std::unique_ptr<sqlite3, CloseDatabase> db(rawDb);
    if (opened != SQLITE_OK || sqlite3_db_readonly(db.get(), "main") != 1)
        fail(MCPError::Case::unavailable);

    sqlite3_stmt* rawStatement = nullptr;
    if (sqlite3_prepare_v2(db.get(), kHistoryQuery, -1, &rawStatement, nullptr) != SQLITE_OK)
        fail(MCPError::Case::unavailable);
    const std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(rawStatement);
    if (request.id)
        sqlite3_bind_int64(statement.get(), 1, *request.id);
    sqlite3_bind_double(statement.get(), 2, request.from);
    sqlite3_bind_double(statement.get(), 3, request.to);
    sqlite3_bind_double(statement.get(), 4, ClipRules::codeLife);
    sqlite3_bind_double(statement.get(), 5, dates::now());

    const bool screenshotsOnly = request.tool == Tool::screenshots || request.tool == Tool::screenshot;
    const std::size_t textLimit = isSingle(request.tool) ? std::string::npos : kListTextCharacters;
    Rows rows;
    while (static_cast<int>(rows.objects.size()) < request.limit) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            fail(MCPError::Case::unavailable);

        auto* s = statement.get();
        const bool pinned = sqlite3_column_int64(s, 7) != 0;
        const auto kind = textColumn(s, 1);
        const auto text = textColumn(s, 2).value_or("");
        const auto ocr = textColumn(s, 3);
        const auto app = textColumn(s, 4);
        if (request.tool == Tool::pinned && !pinned)
            continue;
        if (!kind || !clipKindFromRawValue(*kind))
            continue;
        if (request.kind && *kind != *request.kind)
            continue;
        if (app && skippedApps_.contains(text::lowercased(*app)))
            continue;
        if (screenshotsOnly && (*kind != "image" || !isOwnScreenshotApp(app, appID)))
            continue;
        if (*kind == "image" && !ocr)
            continue;
        if (!request.words.empty()) {
            const auto haystack = ClipRules::fold(text + "\n" + ocr.value_or(""));
            const bool all = std::all_of(request.words.begin(), request.words.end(),
                [&](const std::string& word) { return haystack.find(word) != std::string::npos; });
            if (!all)
                continue;
        }
        if (!safe(text, app) || !safe(ocr.value_or(""), app))
            continue;

        nlohmann::ordered_json row;
        row["id"] = sqlite3_column_int64(s, 0);
        row["type"] = *kind;
        row["pinned"] = pinned;
        row["created"] = dates::iso8601(sqlite3_column_double(s, 5));
        row["used"] = dates::iso8601(sqlite3_column_double(s, 6));
        if (app)
            row["app"] = *app;
        row["text"] = textLimit == std::string::npos ? text : utf8::graphemePrefix(text, textLimit);
        if (ocr)
            row["ocr"] = textLimit == std::string::npos ? *ocr : utf8::graphemePrefix(*ocr, textLimit);

        if (request.tool == Tool::screenshot) {
            const auto image = textColumn(s, 8);
            const auto* hash = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, 9));
            const auto hashSize = sqlite3_column_bytes(s, 9);
            if (!image || !hash || hashSize != 32)
                fail(MCPError::Case::missing);
            rows.preview = thumbnail(folder, *image, std::span(hash, static_cast<std::size_t>(hashSize)));
        }
        rows.objects.push_back(std::move(row));
    }
    return rows;
}

} // namespace quillmere::mcp
