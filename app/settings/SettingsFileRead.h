#pragma once

#include <filesystem>
#include <string>

namespace quillmere {

// The bytes of a settings file. Only a regular file is read, and never more
// than the largest settings file plus one byte, whatever size it reports: a
// pipe or a link to an endless device neither hangs nor fills memory.
// Throws ConfigPackError (tooLarge; notAPack for what is not a regular
// file) or std::system_error when the file cannot be read.
std::string readSettingsFile(const std::filesystem::path& file);

} // namespace quillmere
