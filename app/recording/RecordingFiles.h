#pragma once

#include <filesystem>
#include <string>

namespace quillmere::RecordingFiles {

// This user's own folder for movies being recorded, in the system temporary
// folder (not the small runtime one: movies take gigabytes): "Quillmere" when
// it is a real folder of ours that no one else can enter, else
// "Quillmere-<uid>" under the same check. Made 0700 when missing. Throws
// RecordingFailure when neither can be used.
std::filesystem::path privateFolder();

// "Recording-<UUID>.mp4" in the private folder; a new name every time.
std::filesystem::path recordingURL();

// "Quillmere Recording 2025-03-07 at 14.05.09.mp4" for that moment.
std::string recordingName(double secondsSince1970, const std::string& timeZone, const std::string& ext);

// Moves the file into the folder under the first free name of `named`,
// never replacing anything: a rename that refuses to replace, or across file
// systems a copy into an exclusively made file. Throws
// std::filesystem::filesystem_error; the file then stays where it was.
std::filesystem::path moveInto(const std::filesystem::path& file, const std::filesystem::path& folder, const std::string& named);

} // namespace quillmere::RecordingFiles
