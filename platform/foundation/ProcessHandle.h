#pragma once

#include "platform/foundation/UniqueFd.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace quillmere {

// One running process, held through a pidfd: signals sent through it reach
// the process it was opened for, never a later one that reuses the number.
class ProcessHandle {
public:
    // Nothing when no such process exists (any more).
    static std::optional<ProcessHandle> open(pid_t pid);

    pid_t pid() const { return pid_; }
    // Becomes readable when the process has ended.
    int fd() const { return fd_.get(); }

    bool exited() const;
    // Waits up to the timeout; true when the process has ended.
    bool waitForExit(std::chrono::milliseconds timeout) const;
    // False when the process has ended or may not be signalled.
    bool sendSignal(int signal) const;

private:
    ProcessHandle(pid_t pid, UniqueFd fd) : pid_(pid), fd_(std::move(fd)) {}

    pid_t pid_;
    UniqueFd fd_;
};

// The real user id a process runs as; nothing when it is gone.
std::optional<uid_t> processOwner(pid_t pid);

// The program file a process runs (a replaced file reads with " (deleted)"
// after its path); nothing when it cannot be read.
std::optional<std::filesystem::path> processExecutable(pid_t pid);

} // namespace quillmere
