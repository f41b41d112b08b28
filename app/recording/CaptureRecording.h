#pragma once

#include "app/base/Timers.h"
#include "app/recording/RecordingOverlay.h"
#include "app/recording/RecordingSession.h"
#include "core/support/Geometry.h"
#include "platform/desktop/Screens.h"

#include <QImage>
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {

class CaptureController;
class Preferences;

// Screen recording inside the capture controller's flow: the two record
// actions, the session they start, and the delivery of the movie or GIF to
// the capture folder, the pasteboard and the preview. GUI thread only.
class CaptureRecording final : public QObject {
public:
    // A kept recording, handed to the preview.
    struct Delivered {
        std::filesystem::path file;
        std::optional<QImage> poster;
        double duration = 0;
        bool gif = false;
        desktop::Screen screen;
    };
    using ShowPreview = std::function<void(const Delivered&)>;

    static constexpr int gifFPS = 15;
    static constexpr double gifMaxWidth = 960;
    static constexpr double maxVideoSide = 4096;

    CaptureRecording(CaptureController& capture, Preferences& preferences);
    ~CaptureRecording() override;

    // The record action; while a recording runs, either one stops and keeps it.
    void record(bool gif);
    // `area` in the screen's own points; none for the whole screen.
    void startRecording(const desktop::Screen& screen, std::optional<desktop::Rect> area, bool gif, int countdown,
        std::optional<RecordingOverlay::Options> overlay, RecordingSession::Start start);
    // Turns a kept movie into a GIF beside it and delivers that.
    void makeGIF(const std::filesystem::path& movie, const desktop::Screen& screen);

    // The recorders for the three targets, as the record action makes them.
    struct RecorderSettings {
        int fps = 30;
        bool showsCursor = true;
        int sound = 0;
        std::filesystem::path url;
    };
    static RecordingSession::Start areaStart(const desktop::Screen& screen, desktop::Rect rect, RecorderSettings settings);
    static RecordingSession::Start windowStart(const desktop::Screen& screen, std::uint32_t window, desktop::Size size,
        RecorderSettings settings);
    static RecordingSession::Start displayStart(const desktop::Screen& screen, RecorderSettings settings);

    RecordingSession* recording() const { return recording_.get(); }
    // The thumbnail of a kept recording, in the capture controller's stack:
    // the preview unless another is set.
    void showThumbnail(const Delivered& delivered);
    const std::optional<std::filesystem::path>& lastRecordingForTesting() const { return lastRecording_; }

    // Seams: the waits, and the preview (the capture controller's thumbnail
    // unless replaced).
    void setTimers(Timers* timers) { timers_ = timers ? timers : &Timers::real(); }
    void setShowPreview(ShowPreview show) { showPreview_ = std::move(show); }
    void setReduceMotion(bool reduce) { reduceMotion_ = reduce; }

private:
    void completed(RecordingSession::Outcome outcome, bool gif, const desktop::Screen& screen);
    void finishRecording(const ScreenRecorder::Result& movie, bool gif, const desktop::Screen& screen);
    void deliver(std::filesystem::path target, std::optional<QImage> poster, const ScreenRecorder::Result& movie,
        bool gifMade, const std::filesystem::path& temporaryMovie, const desktop::Screen& screen);
    std::optional<std::filesystem::path> keepRecording(const std::filesystem::path& file);
    void putOnPasteboard(const std::filesystem::path& file);
    void showRecordingPreview(const Delivered& delivered);
    // Runs work on a thread of its own and hands its answer back here.
    void inBackground(std::function<std::function<void()>()> work);

    CaptureController& capture_;
    Preferences& preferences_;
    std::unique_ptr<RecordingSession> recording_;
    std::optional<std::filesystem::path> lastRecording_;
    Timers* timers_;
    ShowPreview showPreview_;
    bool reduceMotion_ = false;
};

} // namespace quillmere
