#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace quillmere::payload {

// Writes the bytes to a temporary file in the same folder, created with mode
// 0600 (never loosened and then fixed), and renames it over `target`.
// Throws std::system_error; no temporary file is left behind.
void writeAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

} // namespace quillmere::payload
