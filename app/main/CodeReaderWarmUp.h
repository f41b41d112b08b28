#pragma once

#include "app/base/Timers.h"

#include <chrono>
#include <functional>

namespace quillmere {

// The code reader's first read of a session pays for starting it. One read
// of a code of its own, on a worker a few seconds after launch, takes that
// cost before the user's first QR code comes along.
class CodeReaderWarmUp {
public:
    static constexpr std::chrono::milliseconds delay{3000};
    // Runs on a worker thread.
    using Work = std::function<void()>;

    explicit CodeReaderWarmUp(Timers& timers = Timers::real(), Work work = {});
    ~CodeReaderWarmUp();
    CodeReaderWarmUp(const CodeReaderWarmUp&) = delete;
    CodeReaderWarmUp& operator=(const CodeReaderWarmUp&) = delete;

    // Schedules the one warm-up; later calls do nothing. Dropping the object
    // before the delay is over cancels it.
    void schedule();

private:
    Timers& timers_;
    Work work_;
    Timers::Token wait_;
    bool scheduled_ = false;
};

} // namespace quillmere
