#include "app/selftest/TestMovie.h"

#include "platform/media/MovieWriter.h"

namespace quillmere::SelfTest {

MovieWriterFactory realMovieWriters()
{
    return [](const std::filesystem::path& path, const media::MovieSettings& settings) {
        return std::make_unique<media::MovieWriter>(path, settings);
    };
}

MovieOutcome writeTestMovie(const MovieWriterFactory& makeWriter, const std::filesystem::path& movie,
                            const media::MovieSettings& settings, const std::function<void(media::MovieWriter&)>& fill,
                            media::MediaTime end)
{
    std::unique_ptr<media::MovieWriter> writer;
    try {
        writer = makeWriter(movie, settings);
        writer->startSession(media::MediaTime::zero());
        fill(*writer);
    } catch (const std::exception&) {
        if (writer)
            writer->abandon();
        return MovieOutcome::notWritten;
    }
    try {
        writer->finish(end);
        return MovieOutcome::written;
    } catch (const std::exception&) {
        writer->abandon();
        return MovieOutcome::unfinished;
    }
}

} // namespace quillmere::SelfTest
