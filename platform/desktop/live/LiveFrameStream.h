#pragma once

#include "platform/desktop/FrameStream.h"

#include <atomic>
#include <thread>

namespace quillmere::desktop {

// Frames grabbed through MIT-SHM on a thread and X connection of their own,
// with the pointer drawn in from XFixes. X11 cannot keep this app's windows
// out of a root grab: they are in the picture wherever they overlap it.
// Sound is not captured here.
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
};

} // namespace quillmere::desktop
