#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

// The file panels of the settings files: the app's own dialogs, modal,
// with the app brought to the front first. Each answers nothing when the
// user cancels.
namespace quillmere::SettingsPanels {

// Where to save a settings file, proposing `name`.
std::optional<std::filesystem::path> save(const QString& name);

// One settings file to open (either extension).
std::optional<std::filesystem::path> openSettingsFile();

// A folder for screenshots in place of `missing`, starting at the nearest
// existing folder above it; `current` is the capture folder kept on cancel.
std::optional<std::filesystem::path> chooseFolder(const std::string& missing, const std::filesystem::path& current);

// The nearest existing folder at or above the path ("/" at the latest).
std::filesystem::path nearestExisting(const std::filesystem::path& path);

} // namespace quillmere::SettingsPanels
