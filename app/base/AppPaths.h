#pragma once

#include <filesystem>

namespace quillmere::AppPaths {

// The app's data folder: Application Support plus the bundle's name
// ("CFBundleName", "Quillmere" without one). Throws std::runtime_error when
// the account has no home to put it in.
std::filesystem::path dataFolder();

} // namespace quillmere::AppPaths
