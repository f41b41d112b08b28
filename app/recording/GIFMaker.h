#pragma once

#include <QImage>

#include <filesystem>
#include <optional>

namespace quillmere::GIFMaker {

struct Made {
    int frames = 0;
    QSize size; // of the last frame written
};

// Turns a movie into a looping GIF by the frame plan (at most 900 frames).
// Blocking: call it off the GUI thread. Throws RecordingFailure, or
// media::MovieReadError when the movie cannot be read.
Made make(const std::filesystem::path& movie, const std::filesystem::path& gif, int fps, double maxWidth);

// The picture at 0.1 s; none when the file is no readable movie. Blocking.
std::optional<QImage> poster(const std::filesystem::path& movie);

} // namespace quillmere::GIFMaker
