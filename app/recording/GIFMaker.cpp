#include "app/recording/GIFMaker.h"

#include "app/recording/RecordingFailure.h"
#include "core/capture/RecordingPlan.h"
#include "platform/media/GifWriter.h"
#include "platform/media/MovieReader.h"

#include <cmath>

namespace quillmere::GIFMaker {
namespace {

constexpr int maxFrames = 900;

QImage toImage(const Bitmap& picture)
{
    return QImage(picture.pixels.data(), picture.width, picture.height, static_cast<qsizetype>(picture.rowBytes()),
        QImage::Format_RGBA8888)
        .copy();
}

} // namespace

Made make(const std::filesystem::path& movie, const std::filesystem::path& gif, int fps, double maxWidth)
{
    media::MovieReader reader(movie);
    if (!reader.hasVideo())
        throw RecordingFailure::nothingRecorded();
    const auto plan = RecordingPlan::gif(reader.duration(), Size{double(reader.width()), double(reader.height())},
        fps, maxWidth, maxFrames);
    const int width = std::max(1, static_cast<int>(std::lround(plan.size.width)));
    const int height = std::max(1, static_cast<int>(std::lround(plan.size.height)));
    const int delay = static_cast<int>(std::lround(plan.delay * 100));

    std::optional<media::GifWriter> writer;
    try {
        writer.emplace(gif, width, height);
    } catch (const media::GifWriteError&) {
        throw RecordingFailure::cannotWrite("the GIF could not be created");
    }
    Made made;
    try {
        for (const double time : plan.times) {
            const auto frame = reader.frameAt(time, width, height);
            if (!frame)
                continue; // that moment is left out; the others keep their delay
            writer->add(*frame, delay);
            ++made.frames;
            made.size = QSize(frame->width, frame->height);
        }
        if (made.frames == 0)
            throw RecordingFailure::cannotWrite("the GIF could not be finished");
        writer->finish();
    } catch (const media::GifWriteError&) {
        throw RecordingFailure::cannotWrite("the GIF could not be finished");
    }
    return made;
}

std::optional<QImage> poster(const std::filesystem::path& movie)
{
    try {
        media::MovieReader reader(movie);
        const auto frame = reader.frameAt(0.1, reader.width(), reader.height());
        if (!frame)
            return std::nullopt;
        return toImage(*frame);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace quillmere::GIFMaker
