#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

// The file panels of screenshots: the app's own dialogs, run modally. Each
// answers nothing when the user cancels. Tests put answers in their place.
namespace quillmere::ScreenshotPanels {

struct SaveRequest {
    enum class Kind { png, editable };
    Kind kind = Kind::png;
    QString name;                  // proposed file name, with its extension
    std::filesystem::path folder;  // where the panel starts
    QString message;               // shown under the file list; empty for none
};

struct Panels {
    std::function<std::optional<std::filesystem::path>(const SaveRequest&)> save;
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& folder)> open;
};

// The real panels.
Panels standard();

} // namespace quillmere::ScreenshotPanels
