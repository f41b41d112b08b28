#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace quillmere {

// Writes the whole file through a temporary sibling and a rename, so readers
// see the old or the new content, never a part. The file gets `mode` at
// creation. Throws std::system_error on failure; the target is then unchanged.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

} // namespace quillmere
