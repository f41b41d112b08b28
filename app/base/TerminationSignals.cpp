#include "app/base/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quillmere {

namespace {

// The handler only writes the signal's number into a pipe, which the main
// thread reads. (A signalfd would need the signals blocked in every thread,
// and Qt passes that block on to every program the app starts, which would
// then ignore being asked to end.)
std::array<int, 2> pipeEnds{-1, -1};

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

void note(int signal)
{
    const int saved = errno;
    const char number = static_cast<char>(signal);
    (void)!::write(pipeEnds[1], &number, 1);
    errno = saved;
}

} // namespace

void TerminationSignals::install()
{
    if (pipeEnds[0] >= 0)
        return;
    if (::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (pipeEnds[0] < 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

void TerminationSignals::readPending()
{
    char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        emit received(number);
}

} // namespace quillmere
