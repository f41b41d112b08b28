#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillmere::media {

struct SoundTrack {
    // The codec's short name, as "aac".
    std::string codec;
    double seconds = 0;
};

// The movie's first sound track; none when the file cannot be read or has
// no sound. Reads the whole track: blocking.
std::optional<SoundTrack> readSoundTrack(const std::filesystem::path& movie);

} // namespace quillmere::media
