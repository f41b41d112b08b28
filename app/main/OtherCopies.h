#pragma once

#include "platform/foundation/ProcessHandle.h"

#include <QLocalSocket>

#include <memory>
#include <vector>

namespace quillmere {

// The older copies of the app, at other paths, that a new start found
// running. Each is held by a pidfd taken when it was found, so the force
// that may follow seconds later reaches that process and no other.
class OtherCopies {
public:
    OtherCopies() = default;
    OtherCopies(OtherCopies&&) = default;
    OtherCopies& operator=(OtherCopies&&) = default;

    // A copy, with the connection to its socket when it has one.
    void add(ProcessHandle process, std::unique_ptr<QLocalSocket> connection);
    bool contains(pid_t pid) const;

    bool empty() const { return copies_.empty(); }
    std::size_t size() const { return copies_.size(); }

    // Asks each to quit: "quit" through its connection, else SIGTERM.
    void askToQuit();
    // Ends every copy still running at once (SIGKILL).
    void forceTerminate();
    bool allTerminated() const;

private:
    struct Copy {
        ProcessHandle process;
        std::unique_ptr<QLocalSocket> connection;
    };
    std::vector<Copy> copies_;
};

} // namespace quillmere
