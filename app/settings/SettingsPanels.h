#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// Application entries (*.desktop), several at once, starting in `folder`;
// empty when cancelled.
std::vector<std::filesystem::path> chooseApplications(const std::filesystem::path& folder);

// A folder for screenshots, starting at `start`; new folders can be made.
std::optional<std::filesystem::path> chooseCaptureFolder(const std::filesystem::path& start);

// The nearest existing folder at or above the path ("/" at the latest).
std::filesystem::path nearestExisting(const std::filesystem::path& path);

} // namespace quillmere::SettingsPanels
