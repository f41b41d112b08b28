#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quillmere {

// The whole content of a regular file of at most maxBytes bytes; nothing for
// anything else. Never blocks on a FIFO or device and never reads more than
// maxBytes + 1 bytes, whatever the file claims.
std::optional<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace quillmere
