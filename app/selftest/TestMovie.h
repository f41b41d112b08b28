#pragma once

#include "platform/media/MediaTime.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace quillmere::media {
class MovieWriter;
struct MovieSettings;
} // namespace quillmere::media

// The self-test's own short movies, written the way a recording writes them.
namespace quillmere::SelfTest {

// Throws media::MovieWriteError.
using MovieWriterFactory =
    std::function<std::unique_ptr<media::MovieWriter>(const std::filesystem::path&, const media::MovieSettings&)>;

MovieWriterFactory realMovieWriters();

enum class MovieOutcome {
    written,
    // The file could not be made or refused what was appended.
    notWritten,
    // Only its end could not be written.
    unfinished,
};

// Starts the movie at zero, lets `fill` append to it and finishes it at `end`.
// Blocking.
MovieOutcome writeTestMovie(const MovieWriterFactory& makeWriter, const std::filesystem::path& movie,
                            const media::MovieSettings& settings, const std::function<void(media::MovieWriter&)>& fill,
                            media::MediaTime end);

} // namespace quillmere::SelfTest
