#include "core/settingsfile/ConfigPack.h"

#include "core/support/Characters.h"
#include "core/support/Utf8.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quillmere {

namespace {

constexpr std::size_t kMaxPresets = 5;
constexpr std::size_t kMaxShortcuts = 64;
constexpr std::size_t kMaxSnippetsLookedAt = 500;

double clamped(double value, double lower, double upper, double fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, lower, upper);
}

bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLogoName(std::string_view name)
{
    return !name.empty() && name.size() <= 40
        && std::all_of(name.begin(), name.end(), [](char c) { return isAsciiAlnum(c) || c == '-' || c == '_'; });
}

bool isActionName(std::string_view name)
{
    return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), isAsciiAlnum);
}

std::optional<std::string> cleanSaveFolder(const std::string& folder)
{
    std::string path = chars::trimmed(folder);
    const bool rooted = path == "~" || path.rfind("~/", 0) == 0 || path.rfind('/', 0) == 0;
    if (!rooted || path.find('\0') != std::string::npos || utf8::graphemeCount(path) > 1024)
        return std::nullopt;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return std::nullopt;
        start = end + 1;
    }
    return path;
}

// Prefix tests treat canonically equivalent texts as equal.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string ConfigPack::clean(const std::optional<std::string>& text, int max, bool lines)
{
    if (!text)
        return {};
    const auto kept = chars::trimmed(chars::withoutControls(*text, lines));
    return utf8::graphemePrefix(kept, static_cast<std::size_t>(std::max(max, 0)));
}

bool ConfigPack::looksLikePicture(const Bytes& data)
{
    if (data.size() < 8 || data.size() > maxLogoBytes)
        return false;
    static constexpr std::uint8_t png[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::equal(png, png + 8, data.begin()))
        return true;
    return data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Watermark ConfigPack::sanitize(const Watermark& preset)
{
    Watermark mark = preset;
    mark.name = utf8::graphemePrefix(chars::trimmed(chars::withoutControls(mark.name, false)), 40);
    if (mark.name.empty())
        mark.name = "Watermark";
    mark.text = utf8::graphemePrefix(mark.text, 500);
    mark.font = utf8::graphemePrefix(chars::trimmed(chars::withoutControls(mark.font, false)), 64);
    if (mark.font.empty())
        mark.font = "system";
    mark.size = clamped(mark.size, 1, 8, 2.2);
    mark.opacity = clamped(mark.opacity, 0.05, 1, 0.9);
    mark.margin = clamped(mark.margin, 0, 10, 2.4);
    mark.angle = clamped(mark.angle, -90, 90, -30);
    mark.density = clamped(mark.density, 0, 1, 0.45);
    mark.spacing = clamped(mark.spacing, 0, 1, 0.5);
    mark.logoSize = clamped(mark.logoSize, 0.5, 4, 1.3);
    mark.logoOpacity = clamped(mark.logoOpacity, 0, 1, 1);
    if (mark.backdrop)
        mark.backdrop = sanitize(*mark.backdrop);
    mark.color &= 0xFFFFFFu;
    return mark;
}

Backdrop ConfigPack::sanitize(const Backdrop& backdrop)
{
    Backdrop out = backdrop;
    if (auto* solid = std::get_if<Backdrop::Fill::Solid>(&out.fill.value))
        solid->color &= 0xFFFFFFu;
    if (auto* gradient = std::get_if<Backdrop::Fill::Gradient>(&out.fill.value)) {
        if (gradient->index < 0 || gradient->index >= static_cast<std::int64_t>(Backdrop::gradients().size()))
            gradient->index = 0;
    }
    out.padding = clamped(out.padding, Backdrop::paddingRange.lower, Backdrop::paddingRange.upper, Backdrop::standard.padding);
    out.cornerRadius = clamped(out.cornerRadius, Backdrop::cornerRange.lower, Backdrop::cornerRange.upper, Backdrop::standard.cornerRadius);
    out.shadow = clamped(out.shadow, 0, 1, Backdrop::standard.shadow);
    return out;
}

ConfigPack ConfigPack::sanitized() const
{
    ConfigPack pack;
    pack.info = info;

    for (const auto& [key, value] : settings) {
        const auto rule = rulesByKey().find(key);
        if (rule == rulesByKey().end())
            continue;
        if (auto accepted = rule->second.accept(value))
            pack.settings.emplace(key, std::move(*accepted));
    }

    std::map<std::string, Bytes> candidates;
    for (const auto& [name, bytes] : logos) {
        if (isLogoName(name) && looksLikePicture(bytes))
            candidates.emplace(name, bytes);
    }

    if (watermarks) {
        Watermarks kept;
        std::set<Uuid> ids;
        const auto considered = std::min(watermarks->presets.size(), kMaxPresets);
        for (std::size_t i = 0; i < considered; ++i) {
            Watermark preset = watermarks->presets[i];
            if (ids.count(preset.id))
                preset.id = Uuid::random();
            ids.insert(preset.id);
            if (preset.logo && !candidates.count(*preset.logo))
                preset.logo.reset();
            kept.presets.push_back(sanitize(preset));
        }
        if (!kept.presets.empty()) {
            const auto known = [&](const std::optional<Uuid>& id) { return id && ids.count(*id) ? id : std::nullopt; };
            kept.selected = known(watermarks->selected);
            kept.automatic = known(watermarks->automatic);
            pack.watermarks = std::move(kept);
        }
    }

    if (pack.watermarks) {
        for (const auto& preset : pack.watermarks->presets) {
            if (preset.logo)
                pack.logos.emplace(*preset.logo, candidates.at(*preset.logo));
        }
    }

    if (backdrop)
        pack.backdrop = sanitize(*backdrop);

    if (shortcuts) {
        std::vector<ShortcutEntry> kept;
        std::set<std::string> seen;
        for (const auto& entry : *shortcuts) {
            if (!isActionName(entry.action) || !seen.insert(entry.action).second)
                continue;
            if (!entry.shortcut) {
                kept.push_back(entry);
            } else if (auto chord = entry.shortcut->sanitized()) {
                kept.push_back(ShortcutEntry{entry.action, std::move(chord)});
            }
        }
        if (kept.size() > kMaxShortcuts)
            kept.resize(kMaxShortcuts);
        pack.shortcuts = std::move(kept);
    }

    if (snippets) {
        std::vector<Snippet> kept;
        std::set<std::string> abbreviations;
        const auto considered = std::min(snippets->size(), kMaxSnippetsLookedAt);
        for (std::size_t i = 0; i < considered; ++i) {
            Snippet snippet = (*snippets)[i];
            snippet.abbreviation = utf8::graphemePrefix(snippet.abbreviation, 32);
            snippet.text = utf8::graphemePrefix(snippet.text, 10'000);
            if (!snippet.isUsable() || !abbreviations.insert(chars::nfc(snippet.abbreviation)).second)
                continue;
            kept.push_back(std::move(snippet));
        }
        pack.snippets = std::move(kept);
    }

    if (saveFolder)
        pack.saveFolder = cleanSaveFolder(*saveFolder);
    return pack;
}

std::set<ConfigGroup> ConfigPack::groups() const
{
    std::set<ConfigGroup> result;
    for (const auto& [key, value] : settings) {
        if (const auto rule = rulesByKey().find(key); rule != rulesByKey().end())
            result.insert(rule->second.group);
    }
    if (watermarks)
        result.insert(ConfigGroup::watermarks);
    if (backdrop)
        result.insert(ConfigGroup::backdrop);
    if (shortcuts)
        result.insert(ConfigGroup::shortcuts);
    if (snippets)
        result.insert(ConfigGroup::snippets);
    if (saveFolder)
        result.insert(ConfigGroup::saving);
    return result;
}

ConfigPack ConfigPack::only(const std::set<ConfigGroup>& chosen) const
{
    ConfigPack pack = *this;
    const auto has = [&](ConfigGroup group) { return chosen.count(group) > 0; };
    std::erase_if(pack.settings, [&](const auto& entry) {
        const auto rule = rulesByKey().find(entry.first);
        return rule == rulesByKey().end() || !has(rule->second.group);
    });
    if (!has(ConfigGroup::watermarks)) {
        pack.watermarks.reset();
        pack.logos.clear();
    }
    if (!has(ConfigGroup::backdrop))
        pack.backdrop.reset();
    if (!has(ConfigGroup::shortcuts))
        pack.shortcuts.reset();
    if (!has(ConfigGroup::snippets))
        pack.snippets.reset();
    if (!has(ConfigGroup::saving))
        pack.saveFolder.reset();
    return pack;
}

std::string ConfigPack::portablePath(std::string_view pathText, std::string_view homeText)
{
    if (homeText.empty())
        return std::string(pathText);
    const std::string path = chars::nfc(pathText);
    const std::string home = chars::nfc(homeText);
    if (path == home)
        return "~";
    const std::string base = home.back() == '/' ? home : home + "/";
    if (startsWith(path, base))
        return "~/" + path.substr(base.size());
    return std::string(pathText);
}

std::string ConfigPack::localPath(std::string_view path, std::string_view home)
{
    if (path == "~")
        return std::string(home);
    if (path.substr(0, 2) == "~/") {
        std::string base(home);
        if (!base.empty() && base.back() == '/')
            base.pop_back();
        return base + "/" + std::string(path.substr(2));
    }
    return std::string(path);
}

} // namespace quillmere
