#include "app/selftest/UiRecordingRun.h"

#include "app/base/ShortcutText.h"
#include "app/kit/FloatingPanel.h"
#include "app/recording/RecordingOverlay.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/SystemColors.h"
#include "core/capture/KeystrokeLog.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/media/MovieReader.h"

#include <QFile>

namespace quillmere::SelfTest {
namespace {

constexpr int overlayPasses = 12;
constexpr double earlyFrameAt = 0.4;

struct Frames {
    QImage early;
    QImage late;
};

// The picture at that time, or a null one.
QImage frameAt(media::MovieReader& reader, double seconds)
{
    const std::optional<Bitmap> frame = reader.frameAt(seconds, reader.width(), reader.height());
    if (!frame)
        return {};
    return QImage(frame->pixels.data(), frame->width, frame->height, static_cast<qsizetype>(frame->rowBytes()),
                  QImage::Format_RGBA8888)
        .copy();
}

Frames readFrames(const std::filesystem::path& movie)
{
    try {
        media::MovieReader reader(movie);
        Frames frames;
        frames.early = frameAt(reader, earlyFrameAt);
        // Inside the last ripples and the caption, clear of the movie's end.
        frames.late = frameAt(reader, std::max(reader.duration() - 0.6, 0.5));
        return frames;
    } catch (const std::exception&) {
        return {};
    }
}

void writePng(const QImage& frame, const std::filesystem::path& file)
{
    const std::optional<QByteArray> png = pngData(frame);
    QFile out(QString::fromStdString(file.string()));
    if (png && out.open(QIODevice::WriteOnly))
        out.write(*png); // a picture only for people to look at: failing changes nothing
}

int entriesIn(const std::filesystem::path& folder)
{
    std::error_code failed;
    int count = 0;
    for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed))
        ++count;
    return count;
}

} // namespace

void RecordingRun::recordSound()
{
    const std::optional<std::filesystem::path> before = last();
    record(false, 0, ScreenRecorder::Sound::systemAudio);
    wait(2.5);
    const bool heard = running() && running()->recorder()
        && (running()->recorder()->sound() & ScreenRecorder::Sound::systemAudio) != 0;
    recording_.record(false);
    if (!keptAfter(10, before) || last()->extension() != ".mp4") {
        check(false, "recording with the computer's sound on works");
    } else {
        const std::filesystem::path movie = *last();
        const int tracks = offMainThread<int>(rig_.sinks, 5, [movie] {
            try {
                return media::MovieReader(movie).soundTracks();
            } catch (const std::exception&) {
                return 0;
            }
        }).value_or(-1);
        const double seconds = duration(movie);
        check(seconds > 1.0, "recording with the computer's sound on works (" + std::to_string(tracks) + " sound track(s))");
        if (!heard)
            rig_.sinks.skip("the system's sound in a recording", "no source of the system's sound to record");
    }
    closeEverything();
    wait(0.5);
}

void RecordingRun::recordOverlay()
{
    const std::optional<std::filesystem::path> before = last();
    record(false, 0, 0, RecordingOverlay::Options{true, true});
    wait(3, [this] { return running() && running()->recorder() && running()->recorder()->frames() >= 1; });
    wait(1.2);

    RecordingSession* session = running();
    RecordingOverlay* overlay = session ? session->overlay() : nullptr;
    if (!overlay) {
        check(false, "the recording has a click and key overlay");
    } else {
        for (int pass = 0; pass < overlayPasses; ++pass) {
            // The overlay may be gone with its session between passes.
            if (!running() || running()->overlay() != overlay)
                break;
            const desktop::Rect windowFrame = static_cast<const FloatingPanel*>(overlay->window())->frame();
            OverlayView& view = *overlay->view();
            // The area's centre in the view, whose y runs down.
            const QPointF centre(onScreen_.midX() - windowFrame.minX(), view.height() - (onScreen_.midY() - windowFrame.minY()));
            if (view.rect().contains(centre.toPoint()))
                view.ripple(centre, QColor::fromRgbF(SystemColors::yellow.r, SystemColors::yellow.g, SystemColors::yellow.b));
            if (pass % 3 == 0)
                overlay->show(desktop::keycode::s, "s", KeystrokeLog::Modifiers{KeystrokeLog::Modifiers::command});
            wait(0.12);
        }
        const QString keys = running() && running()->overlay() == overlay ? overlay->view()->keysText() : QString();
        const QString pressed = chordText(desktop::modifier::command, desktop::keycode::s, "s");
        check(keys.contains(pressed), "pressed keys show on the overlay (" + keys.toStdString() + ")");
    }

    recording_.record(false);
    if (!keptAfter(10, before)) {
        check(false, "the recording with the overlay is kept");
    } else {
        const std::filesystem::path movie = *last();
        const std::optional<Frames> frames = offMainThread<Frames>(rig_.sinks, 10, [movie] { return readFrames(movie); });
        if (!frames || frames->early.isNull() || frames->late.isNull()) {
            check(false, "read frames back from the movie");
        } else {
            writePng(frames->early, rig_.folder / "overlay-early.png");
            writePng(frames->late, rig_.folder / "overlay-late.png");
            const Fractions captionRows{0.68, 0.8}, captionCols{0.25, 0.75};
            const Fractions rippleRows{0.3, 0.7}, rippleCols{0.35, 0.65};
            const int whiteEarly = countSamples(frames->early, captionRows, captionCols, whiteText);
            const int whiteLate = countSamples(frames->late, captionRows, captionCols, whiteText);
            const int yellowEarly = countSamples(frames->early, rippleRows, rippleCols, yellowRipple);
            const int yellowLate = countSamples(frames->late, rippleRows, rippleCols, yellowRipple);
            check(whiteLate - whiteEarly > 5, "the keys are in the recorded movie (white text " + std::to_string(whiteEarly)
                      + " \u2192 " + std::to_string(whiteLate) + ")");
            check(yellowLate - yellowEarly > 5, "the clicks are in the recorded movie (ripple " + std::to_string(yellowEarly)
                      + " \u2192 " + std::to_string(yellowLate) + ")");
        }
    }
    wait(1.0);
}

void RecordingRun::cancel()
{
    const int before = entriesIn(recordings_);
    record(false, 0);
    wait(1.0);
    // Nothing thrown away proves nothing unless something was being recorded.
    const bool wasRecording = running() && running()->recorder();
    if (RecordingSession* session = running())
        session->finish(false);
    wait(3, [this] { return !running(); });
    wait(1.0);
    check(wasRecording && entriesIn(recordings_) == before && !running(), "Cancel throws the recording away");
    closeEverything();
    wait(0.5);
}

} // namespace quillmere::SelfTest
