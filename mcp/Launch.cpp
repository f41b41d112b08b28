#include "mcp/Launch.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <memory>
#include <system_error>

namespace quillmere::mcp {

namespace {

// The server's texts all live in its own table; reading the app's other
// tables would only slow its start.
constexpr std::string_view kTableName = "Mcp";
constexpr std::string_view kTableFile = "Mcp.strings";

// Reads the app's domain afresh on every call; an empty result means access is off.
AccessSettings readSettings(UserDefaults& defaults, bool includeSnippets)
{
    AccessSettings settings;
    if (!defaults.synchronize())
        return settings;
    const auto enabled = defaults.object("mcp.enabled");
    const bool* flag = enabled ? enabled->get<bool>() : nullptr;
    if (!flag || !*flag)
        return settings;
    settings.enabled = true;

    if (const auto rules = defaults.object("clip.appRules")) {
        if (const auto* dictionary = rules->get<PropertyValue::Dictionary>()) {
            std::map<std::string, std::string> strings;
            bool allStrings = true;
            for (const auto& [app, rule] : *dictionary) {
                const auto* name = rule.get<std::string>();
                allStrings = allStrings && name;
                if (name)
                    strings.emplace(app, *name);
            }
            if (allStrings)
                settings.appRules = std::move(strings);
        }
    }
    if (includeSnippets) {
        if (const auto list = defaults.object("snippets.list")) {
            if (const auto* data = list->get<PropertyData>())
                settings.snippetsList = std::string(data->begin(), data->end());
        }
    }
    return settings;
}

std::filesystem::path resolved(const std::filesystem::path& path)
{
    std::error_code error;
    auto real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real;
}

} // namespace

bool isSafeLanguageFolderName(const std::string& language)
{
    return language.find('/') == std::string::npos && language != "." && language != "..";
}

std::optional<Launch> prepareLaunch(const std::filesystem::path& executable)
{
    const auto bundle = Bundle::containingExecutable(executable);
    if (!bundle || !bundle->infoDictionary())
        return std::nullopt;
    const auto identifier = bundle->identifier();
    const auto name = bundle->infoString("CFBundleName");
    if (!identifier || !name || "app.quillmere." + *name != *identifier)
        return std::nullopt;
    if (name->find('/') != std::string::npos || name->starts_with("."))
        return std::nullopt;
    const auto support = paths::applicationSupport();
    if (!support)
        return std::nullopt;

    Launch launch;
    launch.appID = *identifier;
    // Resolved once, so that a home folder reached through a link still works
    // with the history's no-link opening.
    launch.dataFolder = resolved(*support) / *name;

    auto defaults = std::make_shared<UserDefaults>(*identifier);
    StringTable strings;
    bool haveStrings = false;
    if (const auto language = defaults->object("app.language"); language && language->get<std::string>()) {
        launch.language = *language->get<std::string>();
        if (isSafeLanguageFolderName(*launch.language)) {
            // A file carrying the folder's name counts as no folder.
            if (const auto folder = bundle->pathForResource(*launch.language, "lproj");
                folder && std::filesystem::is_directory(*folder)) {
                strings = StringTable::loadFile(*folder / kTableFile);
                haveStrings = true;
            }
        }
    }
    if (!haveStrings) {
        const auto preferred = bundle->preferredLocalizations(systemPreferredLanguages());
        if (!preferred.empty())
            strings = bundle->strings(preferred.front(), kTableName);
    }

    launch.preferences = [defaults](bool includeSnippets) { return readSettings(*defaults, includeSnippets); };
    launch.localize = [table = std::make_shared<StringTable>(std::move(strings))](std::string_view text) {
        return table->lookup(text);
    };
    return launch;
}

} // namespace quillmere::mcp
