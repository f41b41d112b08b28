#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the platform keeps the user's folders, after the XDG conventions.
namespace quillmere::paths {

// $HOME, else the account's home folder.
std::optional<std::filesystem::path> home();

// $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> configHome();

// Application Support: $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> applicationSupport();

// The desktop folder: $XDG_DESKTOP_DIR, else the entry of user-dirs.dirs,
// else ~/Desktop.
std::optional<std::filesystem::path> desktop();

// $TMPDIR, else /tmp.
std::filesystem::path temporary();

// The running program's file (/proc/self/exe).
std::optional<std::filesystem::path> executable();

// The account's full name (the first field of its GECOS entry), else the
// login name; empty when neither is known.
std::string userFullName();

} // namespace quillmere::paths
