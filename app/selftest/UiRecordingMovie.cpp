#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/UiRecordingRun.h"

#include "app/capture/CaptureController.h"
#include "app/capture/CapturePreviews.h"
#include "app/recording/GIFMaker.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/media/GifReader.h"
#include "platform/media/MovieReader.h"

#include <QUrl>

#include <cmath>
#include <cstdio>

namespace quillmere::SelfTest {
namespace {

bool contains(const desktop::Rect& outer, const desktop::Rect& inner)
{
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY()
        && inner.maxY() <= outer.maxY();
}

bool intersects(const desktop::Rect& a, const desktop::Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

std::string twoPlaces(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

int moviesIn(const std::filesystem::path& folder)
{
    std::error_code failed;
    int count = 0;
    for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed))
        if (it->path().filename().string().ends_with(".mp4"))
            ++count;
    return count;
}

struct GifMade {
    GIFMaker::Made made;
    std::optional<media::GifContents> contents;
};

} // namespace

std::optional<std::filesystem::path> RecordingRun::recordWithPause()
{
    record(false, 3);
    wait(0.3);
    RecordingSession* session = running();
    if (!session) {
        check(false, "recording starts");
        return std::nullopt;
    }
    check(session->state().countdown().has_value(), "a countdown comes first");
    const std::optional<desktop::Rect> border = session->borderFrameForTesting();
    check(border && contains(*border, onScreen_), "a frame marks the area being recorded");
    if (const std::optional<desktop::Rect> panel = session->panelFrameForTesting())
        check(!intersects(*panel, onScreen_), "the recording panel stays clear of the area");
    else
        check(false, "the recording panel shows");

    const auto framesWritten = [this] {
        const RecordingSession* now = running();
        return now && now->recorder() ? now->recorder()->frames() : 0;
    };
    wait(6, [&] { return running() && !running()->state().countdown() && framesWritten() >= 1; });
    check(framesWritten() >= 1, "frames arrive from ScreenCaptureKit (" + std::to_string(framesWritten()) + ")");

    wait(1.2);
    const auto elapsed = [this] { return running() ? running()->state().elapsed() : -1.0; };
    if (running())
        running()->togglePause();
    const double pausedAt = elapsed();
    wait(1.0);
    check(running() && std::abs(elapsed() - pausedAt) < 0.05, "the timer stands still while paused");
    if (running())
        running()->togglePause();
    wait(1.0);

    recording_.record(false);
    wait(8, [this] { return !running() && last(); });
    if (!last()) {
        check(false, "the recording is kept");
        return std::nullopt;
    }
    const std::filesystem::path movie = *last();
    check(sameFile(movie.parent_path(), recordings_) && movie.extension() == ".mp4",
          "the movie is saved in the capture folder (" + movie.filename().string() + ")");

    const double seconds = duration(movie);
    check(seconds > 1.7 && seconds < 2.9, "the pause is left out of the movie (" + twoPlaces(seconds) + " s)");

    const auto size = offMainThread<std::pair<int, int>>(rig_.sinks, 5, [movie] {
        try {
            media::MovieReader reader(movie);
            return std::pair{reader.width(), reader.height()};
        } catch (const std::exception&) {
            return std::pair{0, 0};
        }
    }).value_or(std::pair{-1, -1});
    check(size.first == area.size.width * scale_ && size.second == area.size.height * scale_,
          "the movie has the area's full resolution (" + sizeText(size.first, size.second) + ")");

    // One address per item, however the desktop carries the list.
    const std::vector<std::string> copied = desktop::Pasteboard::general().strings(desktop::pasteboardType::fileURL);
    const QUrl url(QString::fromStdString(copied.empty() ? std::string() : copied.front()));
    check(url.isLocalFile() && sameFile(url.toLocalFile().toStdString(), movie),
          "the movie is on the clipboard as a file");
    check(!controller_.previews().previews().empty(), "a thumbnail of the recording appears");
    return movie;
}

void RecordingRun::makeGifFrom(const std::filesystem::path& movie)
{
    const std::filesystem::path gif = rig_.folder / "made.gif";
    const auto made = offMainThread<std::optional<GifMade>>(rig_.sinks, 20, [movie, gif]() -> std::optional<GifMade> {
        try {
            GifMade result{GIFMaker::make(movie, gif, CaptureRecording::gifFPS, CaptureRecording::gifMaxWidth), {}};
            result.contents = media::readGif(gif);
            return result;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    });
    if (!made || !*made || !(*made)->contents) {
        check(false, "a GIF is made from the movie");
    } else {
        const GifMade& result = **made;
        const int frames = result.made.frames;
        check(frames >= 20 && static_cast<int>(result.contents->frames.size()) == frames && result.contents->loops == 0,
              "a looping GIF is made from the movie (" + std::to_string(frames) + " frames, "
                  + sizeText(result.made.size.width(), result.made.size.height()) + ")");
    }
    closeEverything();
    wait(0.5);
}

void RecordingRun::recordGif()
{
    record(true, 0);
    wait(1.5);
    if (RecordingSession* session = running())
        session->finish(true);
    const auto isGif = [this] { return last() && last()->extension() == ".gif"; };
    wait(20, [&] { return !running() && isGif(); });
    std::error_code failed;
    check(isGif() && std::filesystem::exists(*last(), failed),
          "Record GIF saves a GIF (" + (last() ? last()->filename().string() : std::string("none")) + ")");
    check(desktop::Pasteboard::general().data(desktop::pasteboardType::gif).has_value(),
          "the GIF is on the clipboard so chat apps paste it animated");
    const int movies = moviesIn(recordings_);
    check(movies == 1, "no movie is left behind for a GIF recording (" + std::to_string(movies) + " MP4)");
    closeEverything();
    wait(0.5);
}

} // namespace quillmere::SelfTest
