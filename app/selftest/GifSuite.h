#pragma once

#include "app/recording/GIFMaker.h"
#include "app/selftest/SuiteRig.h"
#include "app/selftest/TestMovie.h"
#include "platform/media/GifReader.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillmere::SelfTest {

// A short movie of a square moving to the right, turned into a GIF: its
// frame count, looping, size and motion.
struct GifRig {
    Sinks sinks;
    std::filesystem::path folder;
    MovieWriterFactory makeWriter;
    // Blocking; throws as GIFMaker::make does.
    std::function<GIFMaker::Made(const std::filesystem::path& movie, const std::filesystem::path& gif, int fps,
                                 double maxWidth)>
        makeGif;
    std::function<std::optional<media::GifContents>(const std::filesystem::path&)> readGif;

    static GifRig shipped(const SuiteContext& context);
};

void gifFromMovie(const GifRig& rig);

} // namespace quillmere::SelfTest
