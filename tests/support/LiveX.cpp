#include "tests/support/LiveX.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <iostream>

namespace quillmere::testing {

namespace {

constexpr const char* childFlag = "QUILLMERE_LIVE_CHILD";

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// Without an event loop QProcess learns that its child started or ended only
// while one of its waits runs: poll it.
bool hasEnded(QProcess& process)
{
    if (process.state() == QProcess::Starting)
        process.waitForStarted(0);
    if (process.state() == QProcess::Running)
        process.waitForFinished(0);
    return process.state() == QProcess::NotRunning;
}

} // namespace

XServer::XServer() : XServer(Options{}) {}

XServer::XServer(Options options)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
        error_ = "Xvfb is not installed (scripts/setup.sh installs it)";
        return;
    }
    const QString screen = QString("%1x%2x24").arg(options.size.width()).arg(options.size.height());
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "+extension", "XTEST"});
    if (!server_.waitForStarted(5000)) {
        error_ = "Xvfb did not start";
        return;
    }
    QByteArray number;
    const bool reported = waitUntil([&] {
        server_.waitForReadyRead(50);
        number += server_.readAllStandardOutput();
        return number.contains('\n') || server_.state() == QProcess::NotRunning;
    }, 10000);
    if (!reported || !number.contains('\n')) {
        error_ = "Xvfb did not report its display";
        stop(server_);
        return;
    }
    display_ = ":" + QString::fromLatin1(number.trimmed());

    if (options.windowManager) {
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (openbox.isEmpty()) {
            error_ = "openbox is not installed (scripts/setup.sh installs it)";
            display_.clear();
            stop(server_);
            return;
        }
        windowManager_.setProcessEnvironment(environment());
        windowManager_.start(openbox, {"--sm-disable"});
        // openbox owns WM_S0 once it manages the screen; on a busy machine
        // (the whole suite in parallel) that can take a while.
        // Now and then openbox ends at once, or hangs before it manages
        // anything, when many servers start together; it is started again then.
        int starts = 1;
        QByteArray complaints;
        QElapsedTimer sinceStart;
        sinceStart.start();
        const bool managing = waitUntil([&] {
            const bool ended = hasEnded(windowManager_);
            const bool hung = !ended && sinceStart.elapsed() > 12000;
            if ((ended || hung) && starts < 4) {
                if (hung)
                    stop(windowManager_);
                complaints += windowManager_.readAllStandardError();
                windowManager_.start(openbox, {"--sm-disable"});
                sinceStart.restart();
                ++starts;
            }
            return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, 2000).contains("window id");
        }, 45000);
        if (!managing) {
            error_ = "openbox did not start managing the screen (started " + QString::number(starts) + " times) " +
                     QString::fromUtf8(complaints + windowManager_.readAllStandardError());
            stop(windowManager_);
            display_.clear();
            stop(server_);
        }
    }
}

XServer::~XServer()
{
    for (auto& client : clients_)
        stop(*client);
    stop(windowManager_);
    stop(server_);
}

SessionBus::SessionBus()
{
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty())
        return;
    daemon_.start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    QByteArray printed;
    QDeadlineTimer deadline(5000);
    while (!printed.contains('\n') && !deadline.hasExpired() && daemon_.waitForReadyRead(int(deadline.remainingTime())))
        printed += daemon_.readAllStandardOutput();
    if (printed.contains('\n'))
        address_ = QString::fromUtf8(printed.left(printed.indexOf('\n')).trimmed());
}

SessionBus::~SessionBus()
{
    stop(daemon_);
}

QProcessEnvironment SessionBus::environment() const
{
    QProcessEnvironment environment;
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
    return environment;
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("XDG_SESSION_TYPE", "x11");
    return environment;
}

QByteArray XServer::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return process.readAllStandardOutput();
}

QProcess& XServer::start(const QString& program, const QStringList& arguments)
{
    auto& client = clients_.emplace_back(std::make_unique<QProcess>());
    client->setProcessEnvironment(environment());
    client->start(program, arguments);
    client->waitForStarted(5000);
    return *client;
}

void XServer::kill()
{
    server_.kill();
    server_.waitForFinished(3000);
}

bool isLiveChild()
{
    return qEnvironmentVariableIsSet(childFlag);
}

bool ChildRun::passed() const
{
    return exitCode == 0 && output.contains("[  PASSED  ]") && !output.contains("[  SKIPPED ]")
        && !output.contains("0 tests from 0 test suites ran");
}

void ChildRun::printBenchLine() const
{
    const auto at = output.indexOf("[bench]");
    if (at >= 0)
        std::cout << output.mid(at, output.indexOf('\n', at) - at).toStdString() << std::endl;
}

ChildRun runLiveChild(const XServer& server, const QString& gtestFilter, int timeoutMs,
                      const QProcessEnvironment& extra)
{
    QProcess child;
    QProcessEnvironment environment = server.environment();
    environment.insert(childFlag, "1");
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + gtestFilter});
    ChildRun result;
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(3000);
        result.output = child.readAll() + "\n<the child test did not finish in time>";
        return result;
    }
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = child.readAll();
    return result;
}

} // namespace quillmere::testing
