#pragma once

#include "platform/desktop/Geometry.h"
#include "platform/desktop/Screens.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quillmere::desktop {

// What a stream records: part of a screen, a whole screen, or one window.
struct StreamTarget {
    Screen screen;
    // Screen-local points, origin at the screen's bottom left; absent for the whole screen.
    std::optional<Rect> rect;
    // A window alone, followed wherever it goes; its closing ends the stream.
    std::optional<std::uint32_t> window;
};

struct StreamSettings {
    QSize size;            // pixels of every frame
    int fps = 30;          // at most this many frames a second
    bool showsCursor = true;
    bool systemAudio = false;
    bool microphone = false;
    int queueDepth = 6;    // frames that may be held at once; beyond that frames are skipped
    // This app's windows that appear in the picture (all others never do
    // where the desktop can keep them out).
    std::vector<const QWidget*> letThrough;
};

// Frames (BGRA, Format_RGB32 or ARGB32) and float sound of a screen target,
// stamped on a monotonic clock in nanoseconds. Handlers run on the stream's
// own thread (the caller's for the simulated desktop): never on the GUI
// thread's behalf.
class FrameStream {
public:
    enum class SoundSource { systemAudio, microphone };
    static constexpr int sampleRate = 48000;

    struct Handlers {
        std::function<void(const QImage& frame, std::int64_t time)> frame;
        // Interleaved samples.
        std::function<void(SoundSource source, const float* samples, int frames, int channels, std::int64_t time)> sound;
        // The stream ended by itself (display gone, window closed, server lost).
        std::function<void(const std::string& reason)> stopped;
    };

    virtual ~FrameStream() = default;
    // Throws ScreenCaptureError.
    virtual void start(Handlers handlers) = 0;
    // After it returns no handler runs any more.
    virtual void stop() = 0;
    // The clock frames are stamped on.
    virtual std::int64_t now() const = 0;

    // Frames left out because every buffer was still held.
    int skipped() const { return skipped_.load(); }
    // A stream on a clock moved by hand waits for its consumer instead of
    // running ahead of it: nothing is dropped for being late.
    virtual bool waitsForConsumer() const { return false; }
    // Which sources really deliver sound; one that could not open is left out.
    bool hasSystemAudio() const { return systemAudio_; }
    bool hasMicrophone() const { return microphone_; }

protected:
    std::atomic<int> skipped_{0};
    bool systemAudio_ = false;
    bool microphone_ = false;
};

// The stream for the current desktop. Throws ScreenCaptureError (noDisplay,
// noWindow, permissionDeclined).
std::unique_ptr<FrameStream> openStream(const StreamTarget& target, const StreamSettings& settings);

// A fixed set of frame buffers: a buffer is free again once nobody holds a
// copy of its picture.
class FramePool {
public:
    FramePool(QSize size, int depth);
    // A free buffer, or none when every one is held.
    QImage* take();

private:
    std::vector<QImage> buffers_;
};

} // namespace quillmere::desktop
