#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace quillmere::testing {

// Runs an X client of the test's server to its end (inside a live child,
// whose environment points at the server); false when it failed.
inline bool runClient(const QString& program, const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline bool xdotool(const QStringList& arguments)
{
    return runClient("xdotool", arguments);
}

// The programs a live test needs, or the reason it cannot run.
inline ::testing::AssertionResult programsInstalled(const QStringList& programs)
{
    for (const QString& program : programs)
        if (QStandardPaths::findExecutable(program).isEmpty())
            return ::testing::AssertionFailure() << program.toStdString()
                                                 << " is missing (scripts/setup.sh installs it)";
    return ::testing::AssertionSuccess();
}

} // namespace quillmere::testing
