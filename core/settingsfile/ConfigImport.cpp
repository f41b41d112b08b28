#include "core/settingsfile/ConfigImport.h"

#include "core/support/Characters.h"

#include <algorithm>

namespace quillmere {

namespace {

// The first entry of an action counts.
std::map<std::string, std::optional<PackShortcut>> shortcutMap(const std::optional<std::vector<ShortcutEntry>>& entries)
{
    std::map<std::string, std::optional<PackShortcut>> map;
    if (entries) {
        for (const auto& entry : *entries)
            map.emplace(entry.action, entry.shortcut);
    }
    return map;
}

} // namespace

std::string_view ConfigImport::rawValue(PresetChoice choice)
{
    switch (choice) {
    case PresetChoice::keepBoth: return "keepBoth";
    case PresetChoice::replace: return "replace";
    case PresetChoice::skip: return "skip";
    }
    return "keepBoth";
}

std::optional<ConfigImport::PresetChoice> ConfigImport::choiceFromRawValue(std::string_view raw)
{
    for (const auto choice : {PresetChoice::keepBoth, PresetChoice::replace, PresetChoice::skip}) {
        if (rawValue(choice) == raw)
            return choice;
    }
    return std::nullopt;
}

ConfigImport::ConfigImport(ConfigPack pack, ConfigPack current, Mode mode, const std::vector<std::string>& availableActions)
    : mode_(mode)
    , pack_(std::move(pack))
    , current_(std::move(current))
{
    static const std::vector<Watermark> none;
    const auto& incoming = pack_.watermarks ? pack_.watermarks->presets : none;
    const auto& existing = current_.watermarks ? current_.watermarks->presets : none;
    for (const auto& preset : incoming) {
        PresetItem item{preset, std::nullopt, true, PresetChoice::keepBoth};
        const auto same = std::find_if(existing.begin(), existing.end(),
                                       [&](const Watermark& w) { return chars::canonicallyEqual(w.name, preset.name); });
        if (same != existing.end())
            item.sameName = *same;
        if (mode_ == Mode::restore && item.sameName)
            item.choice = PresetChoice::replace;
        presets.push_back(std::move(item));
    }

    for (const auto& [key, value] : pack_.settings) {
        const auto rule = ConfigPack::rulesByKey().find(key);
        if (rule == ConfigPack::rulesByKey().end())
            continue;
        const auto now = current_.settings.find(key);
        if (now != current_.settings.end() && now->second == value)
            continue;
        settingChanges_.push_back(SettingChange{key, rule->second.group,
                                                now != current_.settings.end() ? std::optional(now->second) : std::nullopt, value});
    }

    const auto currentKeys = shortcutMap(current_.shortcuts);
    if (pack_.shortcuts) {
        for (const auto& entry : *pack_.shortcuts) {
            if (std::find(availableActions.begin(), availableActions.end(), entry.action) == availableActions.end())
                continue;
            const auto found = currentKeys.find(entry.action);
            const auto old = found != currentKeys.end() ? found->second : std::nullopt;
            if (old == entry.shortcut)
                continue;
            shortcutChanges_.push_back(ShortcutChange{entry.action, old, entry.shortcut});
        }
    }

    std::map<std::string, std::string> currentTexts;
    if (current_.snippets) {
        for (const auto& snippet : *current_.snippets)
            currentTexts.emplace(chars::nfc(snippet.abbreviation), snippet.text);
    }
    if (pack_.snippets) {
        for (const auto& snippet : *pack_.snippets) {
            const auto found = currentTexts.find(chars::nfc(snippet.abbreviation));
            if (found == currentTexts.end())
                newSnippets_.push_back(snippet);
            else if (!chars::canonicallyEqual(found->second, snippet.text))
                clashingSnippets_.push_back(snippet);
        }
    }

    groups = pack_.groups();
    if (mode_ == Mode::restore)
        return;
    std::set<ConfigGroup> changing;
    for (const auto& change : settingChanges_)
        changing.insert(change.group);
    if (!presets.empty())
        changing.insert(ConfigGroup::watermarks);
    if (pack_.backdrop && (!current_.backdrop || !(*current_.backdrop == *pack_.backdrop)))
        changing.insert(ConfigGroup::backdrop);
    if (!shortcutChanges_.empty())
        changing.insert(ConfigGroup::shortcuts);
    if (pack_.saveFolder && current_.saveFolder != pack_.saveFolder)
        changing.insert(ConfigGroup::saving);
    if (!newSnippets_.empty())
        changing.insert(ConfigGroup::snippets);
    std::erase_if(groups, [&](ConfigGroup group) { return !changing.count(group); });
}

} // namespace quillmere
