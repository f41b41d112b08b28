#include "SuiteFixture.h"

#include "app/selftest/SoundTrackSuite.h"
#include "platform/media/MovieWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere {
namespace {

using testing::LineRecorder;

SelfTest::SoundTrackRig rigFor(LineRecorder& recorder, const std::filesystem::path& folder)
{
    return SelfTest::SoundTrackRig::shipped({recorder.sinks(), folder, {}});
}

TEST(SoundTone, IsA440HertzSineInBothChannelsFromPhaseZero)
{
    const auto sound = SelfTest::tone(media::MediaTime{1, 1}, 48000);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->at, (media::MediaTime{48000, 48000}));
    EXPECT_EQ(sound->channels, 2);
    ASSERT_EQ(sound->frames(), 48000);
    EXPECT_EQ(sound->samples[0], 0.0f);
    // A quarter period of 440 Hz lies 27.27 frames in: near the crest.
    EXPECT_NEAR(sound->samples[2 * 27], 0.3, 0.001);
    EXPECT_EQ(sound->samples[2 * 27], sound->samples[2 * 27 + 1]);
    EXPECT_EQ(SelfTest::tone(media::MediaTime::zero(), 0)->frames(), 0);
    EXPECT_FALSE(SelfTest::tone(media::MediaTime::zero(), -1));
}

// AAC adds its encoder priming to the track.
TEST(SoundTrackSuite, WritesTwoSecondsOfAacAndMovesSoundBackByThePause)
{
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::soundTrack(rigFor(recorder, work.path()));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "PASS  sound after a pause is moved back by the pause",
                                  "PASS  recordings get an AAC sound track (2.03 s)",
                              }));
    EXPECT_TRUE(std::filesystem::exists(work.path() / "sound.mp4"));
}

TEST(SoundTrackSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::SoundTrackRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a tone cut to one second in all",
         [](SelfTest::SoundTrackRig& rig) {
             rig.makeTone = [](media::MediaTime at, int frames) { return SelfTest::tone(at, std::min(frames, 24000)); };
         },
         {"FAIL  recordings get an AAC sound track (1.02 s)"}},
        {"no sound buffer",
         [](SelfTest::SoundTrackRig& rig) { rig.makeTone = [](media::MediaTime, int) { return std::optional<SoundSamples>(); }; },
         {"FAIL  make a sound buffer"}},
        {"a movie file that cannot be made",
         [](SelfTest::SoundTrackRig& rig) {
             rig.makeWriter = [](const std::filesystem::path&, const media::MovieSettings&)
                 -> std::unique_ptr<media::MovieWriter> { throw media::MovieWriteError("no room"); };
         },
         {"FAIL  write a movie with sound"}},
        {"a movie read back without sound",
         [](SelfTest::SoundTrackRig& rig) { rig.readSoundTrack = [](const std::filesystem::path&) { return std::optional<media::SoundTrack>(); }; },
         {"FAIL  recordings get an AAC sound track (0.00 s)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir work;
        LineRecorder recorder;
        SelfTest::SoundTrackRig rig = rigFor(recorder, work.path());
        c.breakIt(rig);
        SelfTest::soundTrack(rig);
        EXPECT_EQ(recorder.failures(), c.failures) << recorder.all();
    }
}

} // namespace
} // namespace quillmere
