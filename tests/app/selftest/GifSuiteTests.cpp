#include "SuiteFixture.h"

#include "app/selftest/GifSuite.h"
#include "platform/media/MovieReader.h"
#include "platform/media/MovieWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quillmere {
namespace {

using testing::LineRecorder;

SelfTest::GifRig rigFor(LineRecorder& recorder, const std::filesystem::path& folder)
{
    return SelfTest::GifRig::shipped({recorder.sinks(), folder, {}});
}

// Rewrites the GIF's repeat block to play the given number of extra times.
void setLoops(const std::filesystem::path& gif, int loops)
{
    std::string bytes;
    {
        std::ifstream in(gif, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto block = bytes.find("NETSCAPE2.0");
    ASSERT_NE(block, std::string::npos);
    bytes[block + 13] = char(loops & 0xff);
    bytes[block + 14] = char(loops >> 8);
    std::ofstream(gif, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(GifSuite, TurnsTheSquareMovieIntoALoopingGif)
{
    testing::TempDir work;
    LineRecorder recorder;
    SelfTest::gifFromMovie(rigFor(recorder, work.path()));
    ASSERT_EQ(recorder.lines.size(), 4u) << recorder.all();
    EXPECT_EQ(recorder.lines[0], "PASS  a test movie is written");
    EXPECT_EQ(recorder.lines[1], "PASS  the GIF has 15 frames a second and loops (28 frames)");
    EXPECT_EQ(recorder.lines[2], "PASS  the GIF keeps the movie's size when it is small enough");
    EXPECT_TRUE(recorder.lines[3].starts_with("PASS  the GIF moves like the movie (r")) << recorder.lines[3];
    EXPECT_TRUE(recorder.lines[3].ends_with(" \u2192 r1.00 g1.00 b1.00)")) << recorder.lines[3];

    media::MovieReader movie(work.path() / "square.mp4");
    EXPECT_TRUE(movie.hasVideo());
    EXPECT_EQ(movie.width(), 640);
    EXPECT_EQ(movie.height(), 360);
    const auto gif = media::readGif(work.path() / "square.gif");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->frames.size(), 28u);
    EXPECT_EQ(gif->loops, 0);
}

TEST(GifSuite, BrokenCollaboratorsFailTheirNamedCheck)
{
    struct Case {
        const char* what;
        std::function<void(SelfTest::GifRig&)> breakIt;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"a GIF that plays twice",
         [](SelfTest::GifRig& rig) {
             rig.makeGif = [](const std::filesystem::path& movie, const std::filesystem::path& gif, int fps,
                              double maxWidth) {
                 const auto made = GIFMaker::make(movie, gif, fps, maxWidth);
                 setLoops(gif, 1);
                 return made;
             };
         },
         {"FAIL  the GIF has 15 frames a second and loops (28 frames)"}},
        {"a movie file that cannot be made",
         [](SelfTest::GifRig& rig) {
             rig.makeWriter = [](const std::filesystem::path&, const media::MovieSettings&)
                 -> std::unique_ptr<media::MovieWriter> { throw media::MovieWriteError("no room"); };
         },
         {"FAIL  write a movie"}},
        {"a converter that fails",
         [](SelfTest::GifRig& rig) {
             rig.makeGif = [](const std::filesystem::path&, const std::filesystem::path&, int, double) -> GIFMaker::Made {
                 throw std::runtime_error("the GIF could not be created");
             };
         },
         {"FAIL  a GIF is made from a movie (the GIF could not be created)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir work;
        LineRecorder recorder;
        SelfTest::GifRig rig = rigFor(recorder, work.path());
        c.breakIt(rig);
        SelfTest::gifFromMovie(rig);
        EXPECT_EQ(recorder.failures(), c.failures) << recorder.all();
    }
}

} // namespace
} // namespace quillmere
