#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace quillmere::testing {

// Everything a folder tree holds, read without following links: each entry's
// kind, mode and bytes (or link target), by relative path. Two snapshots are
// equal exactly when the trees are byte-identical.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder);

} // namespace quillmere::testing
