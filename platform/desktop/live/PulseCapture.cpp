#include "platform/desktop/live/PulseCapture.h"

#include <pulse/simple.h>

#include <ctime>
#include <vector>

namespace quillmere::desktop {
namespace {

constexpr int sampleRate = 48000;
constexpr int chunk = 480; // 10 ms

std::int64_t monotonic()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

std::unique_ptr<PulseCapture> PulseCapture::open(Source source)
{
    const int channels = source == Source::systemAudio ? 2 : 1;
    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, sampleRate, static_cast<std::uint8_t>(channels)};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(-1);
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(chunk * channels * sizeof(float));
    const char* device = source == Source::systemAudio ? "@DEFAULT_MONITOR@" : nullptr;
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Quillmere", PA_STREAM_RECORD, device, "Screen recording", &format,
        nullptr, &buffer, &error);
    if (!stream)
        return nullptr;
    return std::unique_ptr<PulseCapture>(new PulseCapture(stream, channels));
}

PulseCapture::~PulseCapture()
{
    stop();
    pa_simple_free(stream_);
}

void PulseCapture::start(Handler handler)
{
    handler_ = std::move(handler);
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
}

void PulseCapture::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

void PulseCapture::run()
{
    std::vector<float> samples(static_cast<std::size_t>(chunk * channels_));
    while (!stopping_) {
        int error = 0;
        if (pa_simple_read(stream_, samples.data(), samples.size() * sizeof(float), &error) < 0)
            return; // the server went away: the movie goes on without sound
        const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
        const std::int64_t last = monotonic() - static_cast<std::int64_t>(latency) * 1000;
        const std::int64_t first = last - std::int64_t(chunk) * 1'000'000'000 / sampleRate;
        if (!stopping_)
            handler_(samples.data(), chunk, channels_, first);
    }
}

} // namespace quillmere::desktop
