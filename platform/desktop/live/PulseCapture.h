#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

struct pa_simple;

namespace quillmere::desktop {

// Float sound at 48 kHz from PulseAudio (or PipeWire's PulseAudio server) on
// a thread of its own: the default sink's monitor (what the system plays,
// this app's own sounds included) or the default source (the microphone).
class PulseCapture {
public:
    enum class Source { systemAudio, microphone };
    // Interleaved samples and the monotonic time of the first one, in nanoseconds.
    using Handler = std::function<void(const float* samples, int frames, int channels, std::int64_t time)>;

    // Connects at once; none when the server or the device cannot be opened.
    static std::unique_ptr<PulseCapture> open(Source source);
    ~PulseCapture();
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    int channels() const { return channels_; }
    void start(Handler handler);
    void stop();

private:
    PulseCapture(pa_simple* stream, int channels) : stream_(stream), channels_(channels) {}
    void run();

    pa_simple* stream_;
    int channels_;
    Handler handler_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace quillmere::desktop
