#pragma once

#include <filesystem>

namespace quillmere::AppPaths {

// The app's data folder: Application Support plus the bundle's name
// ("CFBundleName", "Quillmere" without one). Throws std::runtime_error when
// the account has no home to put it in.
std::filesystem::path dataFolder();

// Makes a folder inside the data folder, and every folder missing on the
// way there, the data folder included, private to the account (0700) from
// the moment each exists; folders already there keep their mode. Throws
// std::system_error when one cannot be made or something else stands there,
// std::invalid_argument for a folder outside the data folder.
void createFolder(const std::filesystem::path& folder);

// Takes group and other access away from the data folder when it has any;
// nothing when the folder is missing, is a link or belongs to someone else.
// False when it could not be tightened.
bool keepDataFolderPrivate();

} // namespace quillmere::AppPaths
