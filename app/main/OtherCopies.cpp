#include "app/main/OtherCopies.h"

#include "app/main/InstanceMessage.h"

#include <algorithm>
#include <csignal>

namespace quillmere {

void OtherCopies::add(ProcessHandle process, std::unique_ptr<QLocalSocket> connection)
{
    copies_.push_back({std::move(process), std::move(connection)});
}

bool OtherCopies::contains(pid_t pid) const
{
    return std::any_of(copies_.begin(), copies_.end(), [pid](const Copy& copy) { return copy.process.pid() == pid; });
}

void OtherCopies::askToQuit()
{
    for (Copy& copy : copies_) {
        if (copy.connection && copy.connection->state() == QLocalSocket::ConnectedState) {
            copy.connection->write(InstanceMessage{InstanceMessage::Kind::quit, {}}.encoded());
            copy.connection->flush();
        } else {
            copy.process.sendSignal(SIGTERM);
        }
    }
}

void OtherCopies::forceTerminate()
{
    for (const Copy& copy : copies_)
        if (!copy.process.exited())
            copy.process.sendSignal(SIGKILL);
}

bool OtherCopies::allTerminated() const
{
    return std::all_of(copies_.begin(), copies_.end(), [](const Copy& copy) { return copy.process.exited(); });
}

} // namespace quillmere
