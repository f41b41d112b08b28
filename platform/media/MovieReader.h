#pragma once

#include "core/support/Bitmap.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quillmere::media {

// The movie could not be opened or holds no readable video.
class MovieReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The pictures of a movie's video track, asked for in rising time order:
// decodes forward and seeks only backwards or when the wanted time lies past
// the next key frame. Not thread-safe.
class MovieReader {
public:
    // Throws MovieReadError; a file without a video track opens with
    // hasVideo() false.
    explicit MovieReader(const std::filesystem::path& path);
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    double duration() const; // seconds
    bool hasVideo() const;
    int width() const; // pixels, display size
    int height() const;
    // How many sound tracks the file holds.
    int soundTracks() const;

    // The picture shown at `seconds` (within 1/60 s), scaled to fit into
    // maxWidth × maxHeight keeping its shape (never enlarged); none when the
    // movie has no frame there.
    std::optional<Bitmap> frameAt(double seconds, int maxWidth, int maxHeight);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quillmere::media
