#include "app/base/TerminationSignals.h"

#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <array>

namespace quillmere {
namespace {

// The blocked set of a process's status, as bits.
unsigned long long blockedSignals(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith("SigBlk:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return ~0ull;
}

unsigned long long bit(int signal)
{
    return 1ull << (signal - 1);
}

TEST(TerminationSignals, EachSignalArrivesAsAnEventAndChildrenStillEndOnThem)
{
    std::array<struct sigaction, 3> before{};
    const std::array<int, 3> caught{SIGTERM, SIGINT, SIGHUP};
    for (std::size_t index = 0; index < caught.size(); ++index)
        ::sigaction(caught[index], nullptr, &before[index]);
    TerminationSignals::install();
    {
        TerminationSignals terminationSignals;
        QSignalSpy received(&terminationSignals, &TerminationSignals::received);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            ::kill(::getpid(), signal);
            ASSERT_TRUE(received.wait(2000)) << signal;
            EXPECT_EQ(received.takeFirst().at(0).toInt(), signal);
        }

        QProcess child;
        child.start("cat", {"/proc/self/status"});
        ASSERT_TRUE(child.waitForFinished(5000));
        EXPECT_EQ(blockedSignals(child.readAllStandardOutput()) & (bit(SIGTERM) | bit(SIGINT) | bit(SIGHUP)), 0u);
    }
    for (std::size_t index = 0; index < caught.size(); ++index)
        ::sigaction(caught[index], &before[index], nullptr);
}

} // namespace
} // namespace quillmere
