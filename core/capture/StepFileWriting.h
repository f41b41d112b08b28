#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// File writes of the step exports. Both throw std::filesystem::filesystem_error.
namespace quillmere::stepfiles {

// Creates the folder; false when that name is already taken.
bool createFolder(const std::filesystem::path& folder);

// Writes a new file, never replacing one that exists.
void writeNewFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Replaces the file in one step: a temporary file beside it, then a rename.
void writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

} // namespace quillmere::stepfiles
