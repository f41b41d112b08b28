#pragma once

#include "platform/desktop/FrameStream.h"
#include "platform/desktop/live/PulseCapture.h"

#include <atomic>
#include <thread>

namespace quillmere::desktop {

// Frames grabbed through MIT-SHM on a thread and X connection of their own,
// with the pointer drawn in from XFixes; sound through PulseAudio. X11
// cannot keep this app's windows out of a root grab, nor the sink's monitor
// this app's own sounds.
class LiveFrameStream final : public FrameStream {
public:
    LiveFrameStream(StreamTarget target, StreamSettings settings);
    ~LiveFrameStream() override;

    void start(Handlers handlers) override;
    void stop() override;
    std::int64_t now() const override;

private:
    void run();

    StreamTarget target_;
    StreamSettings settings_;
    Handlers handlers_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    // A source that cannot be opened is left out.
    std::unique_ptr<PulseCapture> systemSound_;
    std::unique_ptr<PulseCapture> microphoneSound_;
};

} // namespace quillmere::desktop
