#pragma once

#include "app/recording/SoundSamples.h"
#include "platform/desktop/FrameStream.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quillmere {

namespace media {
class MovieWriter;
struct MovieSettings;
} // namespace media

// One stream into one MP4 movie. Pauses are cut out of the movie's time
// line. Frames are encoded on a thread of the recorder's own, at most two
// waiting: a frame that finds both places taken is dropped and counted.
// A stream that dies or a file that refuses more bytes ends the recording
// early; the movie then stops at its last frame.
class ScreenRecorder {
public:
    struct Sound {
        static constexpr int systemAudio = 1;
        static constexpr int microphone = 2;
    };

    struct Result {
        std::filesystem::path url;
        double duration = 0; // seconds, pauses left out
        // Why the recording ended before Stop; empty when it did not.
        QString stoppedEarly;
    };

    struct Options {
        desktop::StreamTarget target;
        QSize size;    // even sides of at least 2
        int fps = 30;  // below 1 records at 30
        bool showsCursor = true;
        int sound = 0; // Sound bits
        std::filesystem::path url;
        std::vector<const QWidget*> letThrough;
        // The file refuses every byte past this many.
        std::optional<std::int64_t> failAfterBytes;
        // x264's speed preset; a slower one shows how the recorder copes
        // with an encoder that cannot keep up.
        std::string preset = "superfast";
        // A faulty recorder that records on through pauses: what a check
        // of the pause must catch.
        bool keepsPausedFrames = false;
    };

    // Opens the stream and makes the file. Throws RecordingFailure or
    // desktop::ScreenCaptureError.
    explicit ScreenRecorder(Options options);
    ~ScreenRecorder();
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    // Adds a sound track of that many channels to the movie; its number.
    static int addSoundTrack(media::MovieSettings& movie, int channels);
    // Sound heard after pauses, moved back by their length so the movie
    // has no gap.
    static SoundSamples shifted(SoundSamples sound, media::MediaTime gap);

    // Throws desktop::ScreenCaptureError.
    void start();
    void setPaused(bool paused);
    // Ends the recording: the movie when kept and anything was recorded;
    // none when thrown away. Throws RecordingFailure.
    std::optional<Result> stop(bool keep);

    // Called once on the GUI thread when the recording ends by itself.
    void setOnStoppedEarly(std::function<void()> stopped) { onStoppedEarly_ = std::move(stopped); }

    const std::filesystem::path& url() const { return url_; }
    int fps() const { return fps_; }
    QSize size() const { return size_; }
    int sound() const { return sound_; }
    std::int64_t frames() const;
    // Frames dropped because the encoder was still busy or the stream had no free buffer.
    std::int64_t dropped() const;

private:
    struct Item {
        QImage picture; // null for sound
        std::int64_t time = 0;
        bool startsSession = false;
        int track = -1;
        std::vector<float> samples;
        int sampleFrames = 0;
    };

    void frameArrived(const QImage& frame, std::int64_t time);
    void soundArrived(desktop::FrameStream::SoundSource source, const float* samples, int frames, int channels,
        std::int64_t time);
    void streamStopped(const std::string& reason);
    void encode();
    void endEarly(const QString& reason);

    std::filesystem::path url_;
    QSize size_;
    int fps_;
    int sound_ = 0;
    bool keepsPausedFrames_ = false;
    std::unique_ptr<desktop::FrameStream> stream_;
    std::unique_ptr<media::MovieWriter> writer_;
    int systemTrack_ = -1;
    int microphoneTrack_ = -1;
    std::function<void()> onStoppedEarly_;
    std::unique_ptr<QObject> guard_; // queued calls die with it

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable room_; // the encoder took a frame
    std::deque<Item> queue_;
    int videoWaiting_ = 0;
    bool started_ = false;
    bool paused_ = false;
    bool ended_ = false;
    bool finishing_ = false;
    std::optional<std::int64_t> pausedAt_;
    std::int64_t gap_ = 0;
    std::int64_t lastTime_ = 0;
    std::int64_t firstTime_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t dropped_ = 0;
    QString earlyReason_;
    bool writerFailed_ = false;
    std::thread encoder_;
};

} // namespace quillmere
