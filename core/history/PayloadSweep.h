#pragma once

#include <filesystem>
#include <stop_token>

// Payload files left behind by a write that never reached its row (a killed
// process, a lost power): removed when the store opens.
namespace quillmere::payload {

// A stray must be at least this old, in seconds: a writer saves its file
// moments before committing its row, so a younger file may still get one.
inline constexpr double strayAge = 300;

// Removes from the "Payloads" folder of the history in `folder` each regular
// file with a payload's exact name that no row names, and each of the
// payload writer's temporary files, when older than `strayAge` at `now`.
// Never follows a link and touches nothing else; removes nothing when the
// rows cannot be read. Answers how many files went. `stop` is looked at
// between files.
int removeStrays(const std::filesystem::path& folder, double now, std::stop_token stop = {});

} // namespace quillmere::payload
