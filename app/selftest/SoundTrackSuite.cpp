#include "app/selftest/SoundTrackSuite.h"

#include "app/recording/ScreenRecorder.h"
#include "platform/media/MovieWriter.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <system_error>

namespace quillmere::SelfTest {

namespace {

constexpr int sampleRate = media::MovieWriter::sampleRate;
constexpr int channels = 2;
constexpr double writeSeconds = 10;
constexpr double readSeconds = 5;

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// Recordings always carry a picture track; this one holds a single still
// frame under the sound.
MovieOutcome writeSoundMovie(const SoundTrackRig& rig, const std::filesystem::path& movie)
{
    media::MovieSettings settings;
    settings.width = 2;
    settings.height = 2;
    const int track = ScreenRecorder::addSoundTrack(settings, channels);
    const auto fill = [&rig, track](media::MovieWriter& writer) {
        const std::uint8_t still[16] = {};
        writer.appendVideo(still, 8, media::MediaTime::zero());
        for (const int second : {0, 1})
            if (const auto sound = rig.makeTone(media::MediaTime{second, 1}, sampleRate))
                writer.appendAudio(track, sound->samples.data(), sound->frames(), sound->at);
    };
    return writeTestMovie(rig.makeWriter, movie, settings, fill, media::MediaTime{2, 1});
}

} // namespace

std::optional<SoundSamples> tone(media::MediaTime at, int frames)
{
    if (frames < 0)
        return std::nullopt;
    SoundSamples sound{at, channels, std::vector<float>(std::size_t(frames) * channels)};
    for (int n = 0; n < frames; ++n) {
        const auto value = float(0.3 * std::sin(2 * std::numbers::pi * 440 * n / sampleRate));
        for (int c = 0; c < channels; ++c)
            sound.samples[std::size_t(n) * channels + c] = value;
    }
    return sound;
}

SoundTrackRig SoundTrackRig::shipped(const SuiteContext& context)
{
    SoundTrackRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.makeTone = &tone;
    rig.makeWriter = realMovieWriters();
    rig.readSoundTrack = &media::readSoundTrack;
    return rig;
}

void soundTrack(const SoundTrackRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto later = rig.makeTone(media::MediaTime{5, 1}, 480);
    if (!later) {
        sinks.check(false, "make a sound buffer");
        return;
    }
    const SoundSamples moved = ScreenRecorder::shifted(*later, media::MediaTime{3, 1});
    sinks.check(moved.at == media::MediaTime{2, 1} && moved.frames() == 480,
                "sound after a pause is moved back by the pause");

    const std::filesystem::path movie = rig.folder / "sound.mp4";
    std::error_code ignored;
    std::filesystem::remove(movie, ignored);
    // A writer that stalls or fails is given up on instead of waited for.
    const auto written = offMainThread<MovieOutcome>(sinks, writeSeconds, [rig, movie] { return writeSoundMovie(rig, movie); });
    if (!written || *written == MovieOutcome::notWritten) {
        sinks.check(false, "write a movie with sound");
        return;
    }

    struct ReadBack {
        std::optional<media::SoundTrack> track;
    };
    const auto read = offMainThread<ReadBack>(sinks, readSeconds, [rig, movie] { return ReadBack{rig.readSoundTrack(movie)}; });
    // -1 when the read-back did not finish, 0 when the file had no sound.
    const double seconds = !read ? -1 : read->track ? read->track->seconds : 0;
    const bool aac = read && read->track && read->track->codec == "aac";
    sinks.check(*written == MovieOutcome::written && aac && std::abs(seconds - 2) < 0.1,
                "recordings get an AAC sound track (" + secondsText(seconds) + " s)");
}

} // namespace quillmere::SelfTest
