#include "core/settingsfile/ConfigImport.h"

#include "core/support/Characters.h"

#include <algorithm>

namespace quillmere {

namespace {

void translateLogo(Watermark& preset, const std::map<std::string, std::string>& logoFiles)
{
    if (!preset.logo)
        return;
    const auto stored = logoFiles.find(*preset.logo);
    preset.logo = stored != logoFiles.end() ? std::optional(stored->second) : std::nullopt;
}

} // namespace

std::string ConfigImport::uniqueName(const std::string& name, const std::set<std::string>& among)
{
    std::set<std::string> taken;
    for (const auto& existing : among)
        taken.insert(chars::nfc(existing));
    if (!taken.count(chars::nfc(name)))
        return name;
    for (int n = 2;; ++n) {
        auto candidate = name + " " + std::to_string(n);
        if (!taken.count(chars::nfc(candidate)))
            return candidate;
    }
}

int ConfigImport::presetCountAfter() const
{
    const int currentCount = current_.watermarks ? static_cast<int>(current_.watermarks->presets.size()) : 0;
    if (!has(ConfigGroup::watermarks))
        return currentCount;
    if (mode_ == Mode::restore)
        return static_cast<int>(presets.size());
    const auto added = std::count_if(presets.begin(), presets.end(), [](const PresetItem& item) {
        return item.included && (!item.sameName || item.choice == PresetChoice::keepBoth);
    });
    return currentCount + static_cast<int>(added);
}

std::optional<ConfigImport::MergedPresets> ConfigImport::mergedPresets(
    const std::optional<WatermarkPresets>& into, const std::map<std::string, std::string>& logoFiles,
    const std::function<std::string(const std::string&)>& rename) const
{
    if (mode_ == Mode::restore) {
        std::vector<Watermark> taken;
        std::map<Uuid, Uuid> ids;
        for (const auto& item : presets) {
            Watermark preset = item.incoming;
            translateLogo(preset, logoFiles);
            ids[preset.id] = preset.id;
            taken.push_back(std::move(preset));
        }
        if (taken.empty())
            return std::nullopt;
        const auto selected = pack_.watermarks ? pack_.watermarks->selected : std::nullopt;
        return MergedPresets{WatermarkPresets(std::move(taken), selected), std::move(ids)};
    }

    std::vector<Watermark> list = into ? into->items() : std::vector<Watermark>{};
    std::set<Uuid> used;
    for (const auto& preset : list)
        used.insert(preset.id);
    std::map<Uuid, Uuid> ids;
    for (const auto& item : presets) {
        if (!item.included)
            continue;
        Watermark preset = item.incoming;
        translateLogo(preset, logoFiles);
        if (item.sameName) {
            if (item.choice == PresetChoice::skip)
                continue;
            if (item.choice == PresetChoice::replace) {
                const auto target = std::find_if(list.begin(), list.end(), [&](const Watermark& w) { return w.id == item.sameName->id; });
                if (target == list.end())
                    continue;
                preset.id = target->id;
                ids[item.incoming.id] = target->id;
                *target = std::move(preset);
                continue;
            }
            std::set<std::string> names;
            for (const auto& existing : list)
                names.insert(existing.name);
            preset.name = uniqueName(rename(preset.name), names);
        }
        if (used.count(preset.id))
            preset.id = Uuid::random();
        used.insert(preset.id);
        ids[item.incoming.id] = preset.id;
        list.push_back(std::move(preset));
    }
    if (list.empty() || list.size() > static_cast<std::size_t>(WatermarkPresets::maxCount))
        return std::nullopt;
    const auto selected = into ? std::optional(into->selectedID()) : std::nullopt;
    return MergedPresets{WatermarkPresets(std::move(list), selected), std::move(ids)};
}

std::map<std::string, std::optional<PackShortcut>> ConfigImport::shortcutsAfter() const
{
    std::map<std::string, std::optional<PackShortcut>> after;
    if (current_.shortcuts) {
        for (const auto& entry : *current_.shortcuts)
            after.emplace(entry.action, entry.shortcut);
    }
    if (has(ConfigGroup::shortcuts)) {
        for (const auto& change : shortcutChanges_)
            after[change.action] = change.new_;
    }
    return after;
}

std::vector<ConfigImport::ShortcutConflict> ConfigImport::shortcutConflicts() const
{
    std::map<std::pair<std::int64_t, std::uint64_t>, ShortcutConflict> buckets;
    for (const auto& [action, bound] : shortcutsAfter()) {
        if (!bound)
            continue;
        const PackShortcut& chord = *bound;
        auto [bucket, created] = buckets.try_emplace({chord.keyCode, chord.modifiers});
        if (created) {
            bucket->second.keys = chord;
            const auto& system = PackShortcut::system();
            bucket->second.system = std::any_of(system.begin(), system.end(), [&](const PackShortcut& s) { return s.sameKeys(chord); });
        }
        bucket->second.actions.push_back(action);
    }
    std::vector<ShortcutConflict> conflicts;
    for (auto& [keys, conflict] : buckets) {
        if (!conflict.system && conflict.actions.size() < 2)
            continue;
        std::sort(conflict.actions.begin(), conflict.actions.end());
        conflicts.push_back(std::move(conflict));
    }
    std::sort(conflicts.begin(), conflicts.end(),
              [](const ShortcutConflict& a, const ShortcutConflict& b) { return a.actions.front() < b.actions.front(); });
    return conflicts;
}

ConfigPack ConfigImport::result() const
{
    ConfigPack out = current_;
    for (const auto& change : settingChanges_) {
        if (has(change.group))
            out.settings.insert_or_assign(change.key, change.new_);
    }
    if (has(ConfigGroup::backdrop) && pack_.backdrop)
        out.backdrop = pack_.backdrop;
    if (has(ConfigGroup::shortcuts)) {
        std::vector<ShortcutEntry> entries;
        for (const auto& [action, chord] : shortcutsAfter())
            entries.push_back(ShortcutEntry{action, chord});
        out.shortcuts = std::move(entries);
    }
    if (has(ConfigGroup::snippets) && pack_.snippets) {
        if (mode_ == Mode::restore) {
            out.snippets = pack_.snippets;
        } else {
            std::vector<Snippet> merged = current_.snippets.value_or(std::vector<Snippet>{});
            std::set<Uuid> ids;
            for (const auto& snippet : merged)
                ids.insert(snippet.id);
            for (Snippet snippet : newSnippets_) {
                // Ids identify snippets in the stored list: never hand one out twice.
                if (ids.count(snippet.id))
                    snippet.id = Uuid::random();
                ids.insert(snippet.id);
                merged.push_back(std::move(snippet));
            }
            out.snippets = std::move(merged);
        }
    }
    if (has(ConfigGroup::saving) && pack_.saveFolder)
        out.saveFolder = pack_.saveFolder;
    return out;
}

} // namespace quillmere
