#pragma once

#include "platform/desktop/FrameStream.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

namespace quillmere::desktop {

class SimFrameStream;

// The simulated desktop's stream clock. By default a timer moves it in real
// time; a test takes it over and moves it by hand, and every frame and sound
// that falls due is delivered then, on the test's thread.
class SimStreamClock {
public:
    static SimStreamClock& shared();

    std::int64_t now() const { return now_; }
    void setManual(bool manual);
    bool isManual() const { return manual_; }
    void advance(std::chrono::nanoseconds by);
    // Ends every running stream by itself, as a vanished display would.
    void killStreams(const std::string& reason);
    int runningStreams() const { return static_cast<int>(streams_.size()); }

private:
    friend class SimFrameStream;
    SimStreamClock();
    void add(SimFrameStream* stream);
    void remove(SimFrameStream* stream);

    std::int64_t now_ = 1'000'000'000; // not zero: stamps are no offsets
    bool manual_ = false;
    std::vector<SimFrameStream*> streams_;
    std::unique_ptr<QTimer> timer_;
    std::chrono::steady_clock::time_point lastTick_;
};

// Frames composed from the simulated window server (this app's windows left
// out but for the let-through ones) and, when asked, sound: the system's a
// 440 Hz sine at 0.3 in stereo, the microphone's 880 Hz in mono.
class SimFrameStream final : public FrameStream {
public:
    SimFrameStream(StreamTarget target, StreamSettings settings);
    ~SimFrameStream() override;

    void start(Handlers handlers) override;
    void stop() override;
    std::int64_t now() const override;
    bool waitsForConsumer() const override { return SimStreamClock::shared().isManual(); }

private:
    friend class SimStreamClock;
    void deliverUntil(std::int64_t time);
    QImage grab() const;
    void end(const std::string& reason);

    StreamTarget target_;
    StreamSettings settings_;
    Handlers handlers_;
    FramePool pool_;
    bool running_ = false;
    std::int64_t nextFrame_ = 0;
    std::int64_t soundStart_ = 0;
    std::int64_t samplesSent_ = 0;
};

} // namespace quillmere::desktop
