#pragma once

#include <filesystem>

namespace quillmere {

// Copies a folder tree to a destination that must not exist yet. Links are
// copied as links, files and folders keep their modes and times, and
// everything written is flushed to the disk before the call returns, so a
// copy that is later renamed into place survives a power cut whole. Other
// kinds of file (pipes, sockets, devices) are left out. Throws
// std::system_error; a partial copy is left for the caller to remove.
void copyFolderTree(const std::filesystem::path& source, const std::filesystem::path& destination);

// Renames without ever replacing what stands at the destination; throws
// std::system_error (EEXIST when something does).
void renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes a folder's entries to the disk; throws std::system_error.
void syncFolder(const std::filesystem::path& folder);

} // namespace quillmere
