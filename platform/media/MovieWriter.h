#pragma once

#include "platform/media/MediaTime.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillmere::media {

// The movie file could not be made or written; the text is the reason.
class MovieWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MovieSettings {
    int width = 0;  // even, at least 2
    int height = 0; // even, at least 2
    int fps = 30;
    long long bitRate = 0;
    // One AAC track at 48 kHz per entry, with that many channels.
    std::vector<int> audioChannels;
    // x264's speed preset; "superfast" is the fastest that still codes High.
    std::string preset = "superfast";
    // The file refuses every byte past this many, as a full disk would.
    std::optional<std::int64_t> failAfterBytes;
};

// An H.264 (High, BT.709) and AAC movie in fragmented MP4: whatever was
// written up to the last key frame plays even if the file is never finished.
// Not thread-safe: one thread feeds it at a time.
class MovieWriter {
public:
    static constexpr int sampleRate = 48000;

    // Makes the file exclusively, readable by its owner only. Throws
    // MovieWriteError.
    MovieWriter(const std::filesystem::path& path, const MovieSettings& settings);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Movie time `at` becomes the movie's start; nothing earlier is written.
    void startSession(MediaTime at);
    bool sessionStarted() const;

    // One frame of BGRA pixels at the configured size, shown from `at` until
    // the next frame. Throws MovieWriteError when the file refuses it.
    void appendVideo(const std::uint8_t* bgra, int bytesPerRow, MediaTime at);
    // Interleaved float samples for one audio track, the first at `at`.
    void appendAudio(int track, const float* samples, int frameCount, MediaTime at);

    // Flushes the encoders; the last frame lasts until `end`. Throws.
    void finish(MediaTime end);
    // Stops writing and removes the file.
    void cancel();
    // Stops writing and keeps what reached the file: after a refused write
    // it plays up to its last complete fragment.
    void abandon();

    std::int64_t framesWritten() const;
    const std::filesystem::path& path() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quillmere::media
