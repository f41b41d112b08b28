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
#include "mcp/HistoryRows.h"
#include "mcp/McpError.h"

#include <algorithm>
#include <memory>

namespace quillmere::mcp {

namespace {

constexpr std::size_t kListTextCharacters = 500;

// A list row's text is cut to its first characters; a byte prefix first,
// so that a long text is not split into characters whole.
constexpr std::size_t kListTextBytes = 64 * 1024;

[[noreturn]] void fail(MCPError::Case kind)
{
    throw MCPError(kind);
}

std::string listText(std::string_view text)
{
    if (text.size() > kListTextBytes) {
        auto cut = kListTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.substr(0, cut);
    }
    return utf8::graphemePrefix(text, kListTextCharacters);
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

Access::Access(const AccessSettings& settings, RowSource source) : source_(source)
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
    HistoryRows history(folder);
    const bool screenshotsOnly = request.tool == Tool::screenshots || request.tool == Tool::screenshot;
    const bool cut = !isSingle(request.tool);
    Rows rows;
    // A row whose texts are over the byte bound is passed over by every tool:
    // the privacy filter cannot vouch for what it has not read.
    history.visit(request, source_, dates::now(), [&](const HistoryRow& row) {
        if (request.tool == Tool::pinned && !row.pinned)
            return false;
        if (!row.kind || !clipKindFromRawValue(*row.kind))
            return false;
        const auto& kind = *row.kind;
        if (request.kind && kind != *request.kind)
            return false;
        if (row.app && skippedApps_.contains(text::lowercased(*row.app)))
            return false;
        if (screenshotsOnly && (kind != "image" || !isOwnScreenshotApp(row.app, appID)))
            return false;
        if (kind == "image" && !row.hasOcr)
            return false;
        const auto texts = history.texts(row);
        if (!texts)
            return false;
        const auto& text = texts->text;
        const auto& ocr = texts->ocr;
        if (!request.words.empty()) {
            const auto haystack = ClipRules::fold(text + "\n" + ocr.value_or(""));
            const bool all = std::all_of(request.words.begin(), request.words.end(),
                [&](const std::string& word) { return haystack.find(word) != std::string::npos; });
            if (!all)
                return false;
        }
        if (!safe(text, row.app) || !safe(ocr.value_or(""), row.app))
            return false;

        nlohmann::ordered_json object;
        object["id"] = row.id;
        object["type"] = kind;
        object["pinned"] = row.pinned;
        object["created"] = dates::iso8601(row.created);
        object["used"] = dates::iso8601(row.used);
        if (row.app)
            object["app"] = *row.app;
        object["text"] = cut ? listText(text) : text;
        if (ocr)
            object["ocr"] = cut ? listText(*ocr) : *ocr;

        if (request.tool == Tool::screenshot) {
            if (!row.image || row.hash.size() != 32)
                fail(MCPError::Case::missing);
            rows.preview = thumbnail(folder, *row.image, row.hash);
        }
        rows.objects.push_back(std::move(object));
        return true;
    });
    return rows;
}

} // namespace quillmere::mcp
