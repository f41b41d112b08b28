#include "platform/desktop/sim/SimFrameStream.h"

#include "platform/desktop/ScreenCapture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmere::desktop {
namespace {

constexpr std::int64_t second = 1'000'000'000;
constexpr int soundChunk = 480; // 10 ms

} // namespace

SimStreamClock& SimStreamClock::shared()
{
    static SimStreamClock clock;
    return clock;
}

SimStreamClock::SimStreamClock()
{
    setManual(false);
}

void SimStreamClock::setManual(bool manual)
{
    manual_ = manual;
    if (manual) {
        timer_.reset();
        return;
    }
    if (timer_)
        return;
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(10);
    lastTick_ = std::chrono::steady_clock::now();
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        const auto tick = std::chrono::steady_clock::now();
        const auto by = tick - lastTick_;
        lastTick_ = tick;
        advance(std::chrono::duration_cast<std::chrono::nanoseconds>(by));
    });
}

void SimStreamClock::advance(std::chrono::nanoseconds by)
{
    now_ += by.count();
    const std::vector<SimFrameStream*> running = streams_;
    for (SimFrameStream* stream : running)
        if (std::find(streams_.begin(), streams_.end(), stream) != streams_.end())
            stream->deliverUntil(now_);
}

void SimStreamClock::killStreams(const std::string& reason)
{
    const std::vector<SimFrameStream*> running = streams_;
    for (SimFrameStream* stream : running)
        stream->end(reason);
}

void SimStreamClock::add(SimFrameStream* stream)
{
    streams_.push_back(stream);
    if (timer_ && !timer_->isActive()) {
        lastTick_ = std::chrono::steady_clock::now();
        timer_->start();
    }
}

void SimStreamClock::remove(SimFrameStream* stream)
{
    std::erase(streams_, stream);
    if (timer_ && streams_.empty())
        timer_->stop();
}

SimFrameStream::SimFrameStream(StreamTarget target, StreamSettings settings)
    : target_(std::move(target)), settings_(std::move(settings)), pool_(settings_.size, settings_.queueDepth)
{
    settings_.fps = std::max(1, settings_.fps);
    systemAudio_ = settings_.systemAudio;
    microphone_ = settings_.microphone;
}

SimFrameStream::~SimFrameStream()
{
    stop();
}

void SimFrameStream::start(Handlers handlers)
{
    (void)grab(); // the display or window must be there now; throws otherwise
    handlers_ = std::move(handlers);
    SimStreamClock& clock = SimStreamClock::shared();
    nextFrame_ = clock.now();
    soundStart_ = clock.now();
    samplesSent_ = 0;
    running_ = true;
    clock.add(this);
}

void SimFrameStream::stop()
{
    if (!running_)
        return;
    running_ = false;
    SimStreamClock::shared().remove(this);
}

std::int64_t SimFrameStream::now() const
{
    return SimStreamClock::shared().now();
}

void SimFrameStream::end(const std::string& reason)
{
    if (!running_)
        return;
    stop();
    if (handlers_.stopped)
        handlers_.stopped(reason);
}

QImage SimFrameStream::grab() const
{
    ScreenCapture& capture = ScreenCapture::shared();
    if (target_.window)
        return capture.grabWindow(*target_.window);
    const Rect rect = target_.rect ? *target_.rect : Rect{{0, 0}, target_.screen.frame.size};
    if (settings_.letThrough.empty())
        return capture.regionSource(target_.screen, rect)(); // composes the rectangle alone
    auto shots = capture.freeze({target_.screen}, settings_.letThrough);
    const double scale = target_.screen.backingScale;
    const QRect pixels(static_cast<int>(std::lround(rect.minX() * scale)),
        static_cast<int>(std::lround((target_.screen.frame.size.height - rect.maxY()) * scale)),
        static_cast<int>(std::lround(rect.size.width * scale)), static_cast<int>(std::lround(rect.size.height * scale)));
    return shots.at(0).image.copy(pixels);
}

void SimFrameStream::deliverUntil(std::int64_t time)
{
    const std::int64_t interval = second / settings_.fps;
    while (running_ && nextFrame_ <= time) {
        const std::int64_t at = nextFrame_;
        nextFrame_ += interval;
        QImage picture;
        try {
            picture = grab();
        } catch (const std::exception& error) {
            end(error.what());
            return;
        }
        QImage* buffer = pool_.take();
        if (!buffer) {
            ++skipped_;
            continue;
        }
        {
            QPainter painter(buffer);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), settings_.size), picture);
        }
        if (handlers_.frame)
            handlers_.frame(*buffer, at);
    }
    if (!running_ || !handlers_.sound || (!systemAudio_ && !microphone_))
        return;
    const std::int64_t due = (time - soundStart_) * sampleRate / second;
    while (running_ && samplesSent_ + soundChunk <= due) {
        const std::int64_t at = soundStart_ + samplesSent_ * second / sampleRate;
        for (const SoundSource source : {SoundSource::systemAudio, SoundSource::microphone}) {
            const bool system = source == SoundSource::systemAudio;
            if (system ? !systemAudio_ : !microphone_)
                continue;
            const int channels = system ? 2 : 1;
            const double hz = system ? 440 : 880;
            std::vector<float> samples(static_cast<std::size_t>(soundChunk * channels));
            for (int i = 0; i < soundChunk; ++i)
                for (int c = 0; c < channels; ++c)
                    samples[static_cast<std::size_t>(i * channels + c)] = 0.3f
                        * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(samplesSent_ + i) / sampleRate));
            handlers_.sound(source, samples.data(), soundChunk, channels, at);
        }
        samplesSent_ += soundChunk;
    }
}

} // namespace quillmere::desktop
