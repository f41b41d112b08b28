#include "app/selftest/GifSuite.h"

#include "app/selftest/SelfTestPictures.h"
#include "platform/media/MovieWriter.h"

#include <QPainter>

#include <cstdio>
#include <string>

namespace quillmere::SelfTest {

namespace {

constexpr int movieWidth = 640;
constexpr int movieHeight = 360;
constexpr int movieFps = 30;
constexpr int movieFrames = 60;
constexpr int gifFps = 15;
constexpr double gifMaxWidth = 960;
constexpr int expectedGifFrames = 28;
constexpr double movieSeconds = 10;
constexpr double gifSeconds = 20;

// The square's left edge moves 9 pixels a frame; it covers rows 130 to 229
// from either edge.
QImage squareFrame(int index)
{
    QImage frame(movieWidth, movieHeight, QImage::Format_ARGB32_Premultiplied); // BGRA in memory
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.fillRect(QRect(9 * index, 130, 100, 100), QColor::fromRgbF(1.0f, 0.3f, 0.2f));
    return frame;
}

MovieOutcome writeMovie(const GifRig& rig, const std::filesystem::path& movie)
{
    media::MovieSettings settings;
    settings.width = movieWidth;
    settings.height = movieHeight;
    settings.fps = movieFps;
    const auto frames = [](media::MovieWriter& writer) {
        for (int i = 0; i < movieFrames; ++i) {
            const QImage frame = squareFrame(i);
            writer.appendVideo(frame.constBits(), int(frame.bytesPerLine()), media::MediaTime{i, movieFps});
        }
    };
    return writeTestMovie(rig.makeWriter, movie, settings, frames, media::MediaTime{movieFrames, movieFps});
}

struct GifOutcome {
    std::optional<GIFMaker::Made> made;
    std::string error;
};

std::string colourText(const RGB& colour)
{
    char text[64];
    std::snprintf(text, sizeof text, "r%.2f g%.2f b%.2f", colour.r, colour.g, colour.b);
    return text;
}

RGB pixelOf(const Bitmap& frame, int x, int y)
{
    const QImage picture(frame.pixels.data(), frame.width, frame.height, qsizetype(frame.rowBytes()),
                         QImage::Format_RGBA8888);
    return pixel(picture, x, y);
}

} // namespace

GifRig GifRig::shipped(const SuiteContext& context)
{
    GifRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.makeWriter = realMovieWriters();
    rig.makeGif = &GIFMaker::make;
    rig.readGif = &media::readGif;
    return rig;
}

void gifFromMovie(const GifRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const std::filesystem::path movie = rig.folder / "square.mp4";
    const std::filesystem::path gif = rig.folder / "square.gif";

    // A writer that stalls or fails is given up on instead of waited for.
    const auto written = offMainThread<MovieOutcome>(sinks, movieSeconds, [rig, movie] { return writeMovie(rig, movie); });
    if (!written || *written == MovieOutcome::notWritten) {
        sinks.check(false, "write a movie");
        return;
    }
    sinks.check(*written == MovieOutcome::written, "a test movie is written");

    const auto converted = offMainThread<GifOutcome>(sinks, gifSeconds, [rig, movie, gif] {
        try {
            return GifOutcome{rig.makeGif(movie, gif, gifFps, gifMaxWidth), {}};
        } catch (const std::exception& error) {
            return GifOutcome{std::nullopt, error.what()};
        }
    });
    const auto contents = converted && converted->made ? rig.readGif(gif) : std::nullopt;
    if (!contents) {
        const std::string reason = !converted ? "timed out"
            : !converted->made                ? converted->error
                                              : "the GIF cannot be read";
        sinks.check(false, "a GIF is made from a movie (" + reason + ")");
        return;
    }

    const GIFMaker::Made& made = *converted->made;
    sinks.check(made.frames == expectedGifFrames && int(contents->frames.size()) == expectedGifFrames
                    && contents->loops == 0,
                "the GIF has 15 frames a second and loops (" + std::to_string(made.frames) + " frames)");
    sinks.check(made.size == QSize(movieWidth, movieHeight), "the GIF keeps the movie's size when it is small enough");
    if (int(contents->frames.size()) < expectedGifFrames)
        return;
    const RGB first = pixelOf(contents->frames.front(), 50, 180);
    const RGB last = pixelOf(contents->frames[expectedGifFrames - 1], 50, 180);
    sinks.check(first.g < 0.6 && last.g > 0.9,
                "the GIF moves like the movie (" + colourText(first) + " \u2192 " + colourText(last) + ")");
}

} // namespace quillmere::SelfTest
