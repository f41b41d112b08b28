#pragma once

#include "app/recording/SoundSamples.h"
#include "app/selftest/SuiteRig.h"
#include "app/selftest/TestMovie.h"
#include "platform/media/SoundTrackReader.h"

#include <functional>
#include <optional>

namespace quillmere::SelfTest {

// Two channels of a 440 Hz sine at 30 % of full scale, 48000 frames a
// second, starting at phase 0; none for a negative frame count.
std::optional<SoundSamples> tone(media::MediaTime at, int frames);

// Sound after a pause is moved back, and two seconds of tone written the
// way a recording writes sound come back as an AAC track of two seconds.
struct SoundTrackRig {
    Sinks sinks;
    std::filesystem::path folder;
    std::function<std::optional<SoundSamples>(media::MediaTime at, int frames)> makeTone;
    MovieWriterFactory makeWriter;
    // Blocking.
    std::function<std::optional<media::SoundTrack>(const std::filesystem::path&)> readSoundTrack;

    static SoundTrackRig shipped(const SuiteContext& context);
};

void soundTrack(const SoundTrackRig& rig);

} // namespace quillmere::SelfTest
