#include "app/settings/ConfigPacks.h"

#include "app/base/Preferences.h"
#include "app/base/Shortcut.h"
#include "app/base/ShortcutCenter.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/settings/ConfigSettings.h"
#include "app/settings/SettingsPanels.h"
#include "platform/foundation/FolderBookmark.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace quillmere {

namespace {

// Without "." and ".." steps and without a trailing slash.
std::filesystem::path standardised(const std::filesystem::path& path)
{
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string homeText()
{
    return paths::home().value_or(std::filesystem::path()).string();
}

std::optional<PackShortcut> currentChord(const UserDefaults& defaults, ShortcutAction action)
{
    const auto saved = Shortcut::saved(defaults, shortcut_action::defaultsKey(action));
    const std::optional<Shortcut> chord = saved ? *saved : std::optional(shortcut_action::defaultShortcut(action));
    if (!chord)
        return std::nullopt;
    return PackShortcut{chord->keyCode, chord->modifiers, chord->key};
}

} // namespace

std::optional<std::string> ConfigPacks::storeLogo(const Bytes& data)
{
    if (!ConfigPack::looksLikePicture(data))
        return std::nullopt;
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        return std::nullopt;
    // The size from the header, before anything is decoded.
    const QSize size = reader.size();
    const auto fits = [](int side) { return side >= 1 && side <= ConfigPack::maxLogoPixels; };
    if (!size.isValid() || !fits(size.width()) || !fits(size.height()))
        return std::nullopt;
    const int longest = std::max(size.width(), size.height());
    if (longest > WatermarkLogos::maxImportSide)
        reader.setScaledSize(size.scaled(WatermarkLogos::maxImportSide, WatermarkLogos::maxImportSide, Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1)));
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    return WatermarkLogos::store(picture);
}

FolderStatus ConfigPacks::folderStatus(const std::optional<std::string>& saveFolder) const
{
    if (!saveFolder)
        return FolderStatus::none();
    const std::string local = ConfigPack::localPath(*saveFolder, homeText());
    const std::filesystem::path folder = standardised(local);
    if (folder == standardised(preferences_.captureFolder()))
        return FolderStatus::same();
    std::error_code error;
    const bool isFolder = std::filesystem::is_directory(folder, error);
    if (std::getenv("APP_SANDBOX_CONTAINER_ID")) {
        const auto desktop = paths::desktop();
        if (isFolder && desktop && folder == standardised(*desktop))
            return FolderStatus::usable(folder);
        return FolderStatus::choose(local);
    }
    return isFolder ? FolderStatus::usable(folder) : FolderStatus::choose(local);
}

void ConfigPacks::applyFolder(const std::optional<std::string>& saveFolder, const std::optional<PropertyData>& bookmark)
{
    if (bookmark) {
        if (const auto resolved = folder_bookmark::resolve(*bookmark)) {
            preferences_.chooseCaptureFolder(resolved->folder);
            return;
        }
    }
    const FolderStatus status = folderStatus(saveFolder);
    switch (status.kind) {
    case FolderStatus::Kind::none:
    case FolderStatus::Kind::same:
        return;
    case FolderStatus::Kind::usable:
        preferences_.chooseCaptureFolder(status.folder);
        return;
    case FolderStatus::Kind::choose:
        if (const auto chosen = SettingsPanels::chooseFolder(status.path, preferences_.captureFolder()))
            preferences_.chooseCaptureFolder(*chosen);
        return;
    }
}

void ConfigPacks::writeWatermarks(const ConfigImport& plan)
{
    const ConfigPack& pack = plan.pack();
    if (!plan.groups.count(ConfigGroup::watermarks) || !pack.watermarks)
        return;
    std::map<std::string, std::string> logoFiles;
    for (const auto& [name, bytes] : pack.logos) {
        if (const auto stored = storeLogo(bytes))
            logoFiles.emplace(name, *stored);
    }
    const bool restore = plan.mode() == ConfigImport::Mode::restore;
    const std::optional<WatermarkPresets> base = restore ? std::nullopt : std::optional(preferences_.watermarkPresets());
    const auto merged = plan.mergedPresets(base, logoFiles);
    if (!merged)
        return;
    if (!(merged->presets == preferences_.watermarkPresets()))
        preferences_.setWatermarkPresets(merged->presets);
    if (restore) {
        if (preferences_.watermarkAutoID() != pack.watermarks->automatic)
            preferences_.setWatermarkAutoID(pack.watermarks->automatic);
        return;
    }
    const auto always = pack.settings.find("watermark.always");
    const bool turnedOn = always != pack.settings.end() && always->second.asBool() == std::optional(true);
    if (turnedOn && pack.watermarks->automatic) {
        if (const auto id = merged->ids.find(*pack.watermarks->automatic); id != merged->ids.end())
            preferences_.setWatermarkAutoID(id->second);
    }
}

std::vector<ShortcutAction> ConfigPacks::writeShortcuts(const ConfigImport& plan)
{
    const ConfigPack result = plan.result();
    const auto& available = shortcut_action::available();
    for (const ShortcutEntry& entry : result.shortcuts.value_or(std::vector<ShortcutEntry>{})) {
        const auto action = shortcut_action::fromRawValue(entry.action);
        if (!action || std::find(available.begin(), available.end(), *action) == available.end())
            continue;
        const auto now = currentChord(defaults_, *action);
        const bool same = now && entry.shortcut ? now->sameKeys(*entry.shortcut) && now->key == entry.shortcut->key
                                                : !now && !entry.shortcut;
        if (same)
            continue;
        std::optional<Shortcut> chord;
        if (entry.shortcut)
            chord = Shortcut{static_cast<int>(entry.shortcut->keyCode), entry.shortcut->modifiers, entry.shortcut->key};
        Shortcut::save(defaults_, chord, shortcut_action::defaultsKey(*action));
    }
    if (!shortcuts_)
        return {};
    return shortcuts_->registerAll();
}

std::vector<ShortcutAction> ConfigPacks::write(const ConfigImport& plan, const std::optional<PropertyData>& folderBookmark)
{
    const auto has = [&](ConfigGroup group) { return plan.groups.count(group) > 0; };
    writeWatermarks(plan);

    // Only what the chosen groups change: the other values of the result are
    // the snapshot's, already passed through the rules, and writing them
    // back would clamp or cut what is stored.
    ConfigSettings::Values changes;
    for (const auto& change : plan.settingChanges()) {
        if (has(change.group))
            changes.insert_or_assign(change.key, change.new_);
    }
    ConfigSettings::write(changes, preferences_);

    const ConfigPack result = plan.result();
    if (has(ConfigGroup::backdrop) && result.backdrop && !(*result.backdrop == preferences_.backdrop()))
        preferences_.setBackdrop(*result.backdrop);
    if (has(ConfigGroup::snippets) && result.snippets && *result.snippets != preferences_.snippets())
        preferences_.setSnippets(*result.snippets);

    std::vector<ShortcutAction> failed;
    if (has(ConfigGroup::shortcuts))
        failed = writeShortcuts(plan);
    if (has(ConfigGroup::saving) && result.saveFolder)
        applyFolder(plan.pack().saveFolder, folderBookmark);
    emit changed();
    return failed;
}

} // namespace quillmere
