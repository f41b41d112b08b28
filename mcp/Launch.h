#pragma once

#include "mcp/AccessSettings.h"
#include "mcp/Tool.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere::mcp {

// Everything the server needs from its surroundings, worked out once at start.
struct Launch {
    std::string appID;
    std::filesystem::path dataFolder;
    std::optional<std::string> language;
    PreferencesReader preferences;
    Localize localize;
};

// Finds the app bundle three folders above the executable and checks that it
// is Quillmere's; nothing when any step fails.
std::optional<Launch> prepareLaunch(const std::filesystem::path& executable);

// A language code usable as a folder name: no path separators, not "." or "..".
bool isSafeLanguageFolderName(const std::string& language);

} // namespace quillmere::mcp
