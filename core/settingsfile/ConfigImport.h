#pragma once

#include "core/capture/WatermarkPresets.h"
#include "core/settingsfile/ConfigPack.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The plan of one import: what an incoming pack would change against a
// snapshot of the current setup, and the user's choices.
class ConfigImport {
public:
    enum class Mode { merge, restore };
    enum class PresetChoice { keepBoth, replace, skip };

    struct PresetItem {
        Watermark incoming;
        std::optional<Watermark> sameName;
        bool included = true;
        PresetChoice choice = PresetChoice::keepBoth;
        const Uuid& id() const { return incoming.id; }
    };

    struct SettingChange {
        std::string key;
        ConfigGroup group;
        std::optional<ConfigValue> old;
        ConfigValue new_; // "new"
        const std::string& id() const { return key; }
        friend bool operator==(const SettingChange&, const SettingChange&) = default;
    };

    struct ShortcutChange {
        std::string action;
        std::optional<PackShortcut> old;
        std::optional<PackShortcut> new_; // "new"
        const std::string& id() const { return action; }
        friend bool operator==(const ShortcutChange&, const ShortcutChange&) = default;
    };

    struct ShortcutConflict {
        PackShortcut keys;
        std::vector<std::string> actions; // ascending
        bool system = false;
        friend bool operator==(const ShortcutConflict&, const ShortcutConflict&) = default;
    };

    struct MergedPresets {
        WatermarkPresets presets;
        std::map<Uuid, Uuid> ids; // incoming id -> id in the merged list
    };

    static std::string_view rawValue(PresetChoice choice);
    static std::optional<PresetChoice> choiceFromRawValue(std::string_view raw);

    ConfigImport(ConfigPack pack, ConfigPack current, Mode mode, const std::vector<std::string>& availableActions);

    Mode mode() const { return mode_; }
    const ConfigPack& pack() const { return pack_; }
    const ConfigPack& current() const { return current_; }
    const std::vector<SettingChange>& settingChanges() const { return settingChanges_; }
    const std::vector<ShortcutChange>& shortcutChanges() const { return shortcutChanges_; }
    const std::vector<Snippet>& newSnippets() const { return newSnippets_; }
    const std::vector<Snippet>& clashingSnippets() const { return clashingSnippets_; }

    // The user's decisions; everything below follows them at once.
    std::set<ConfigGroup> groups;
    std::vector<PresetItem> presets;

    int presetCountAfter() const;
    bool tooManyPresets() const { return presetCountAfter() > WatermarkPresets::maxCount; }
    std::optional<MergedPresets> mergedPresets(
        const std::optional<WatermarkPresets>& into, const std::map<std::string, std::string>& logoFiles,
        const std::function<std::string(const std::string&)>& rename = [](const std::string& name) { return name; }) const;
    std::map<std::string, std::optional<PackShortcut>> shortcutsAfter() const;
    std::vector<ShortcutConflict> shortcutConflicts() const;
    ConfigPack result() const;

    // The name, or the name with " 2", " 3", … when it is taken.
    static std::string uniqueName(const std::string& name, const std::set<std::string>& among);

private:
    bool has(ConfigGroup group) const { return groups.count(group) > 0; }

    Mode mode_;
    ConfigPack pack_;
    ConfigPack current_;
    std::vector<SettingChange> settingChanges_;
    std::vector<ShortcutChange> shortcutChanges_;
    std::vector<Snippet> newSnippets_;
    std::vector<Snippet> clashingSnippets_;
};

} // namespace quillmere
