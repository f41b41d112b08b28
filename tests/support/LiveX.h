#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace quillmere::testing {

// An X server of the test's own: Xvfb picks a free display (-displayfd),
// optionally with openbox managing windows. Both end with the object.
class XServer {
public:
    struct Options {
        QSize size{1440, 900};
        bool windowManager = false;
    };

    XServer();
    explicit XServer(Options options);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server could not start; error() says why.
    bool isRunning() const { return !display_.isEmpty(); }
    const QString& error() const { return error_; }
    // ":N"
    const QString& display() const { return display_; }
    // This process's environment pointed at the server, Qt on xcb.
    QProcessEnvironment environment() const;
    // Runs an X client (xdotool, xterm, …) to its end; its standard output.
    QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;
    // Starts an X client that keeps running until the server goes.
    QProcess& start(const QString& program, const QStringList& arguments);
    // Ends the server at once, as a crash or the end of a session does.
    void kill();

private:
    QProcess server_;
    QProcess windowManager_;
    std::vector<std::unique_ptr<QProcess>> clients_;
    QString display_;
    QString error_;
};

// A D-Bus session bus of the test's own, ended with the object.
class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Empty when the daemon could not start.
    const QString& address() const { return address_; }
    // DBUS_SESSION_BUS_ADDRESS, to hand to a child.
    QProcessEnvironment environment() const;

private:
    QProcess daemon_;
    QString address_;
};

// True inside the child a parent test started in its X server.
bool isLiveChild();

struct ChildRun {
    int exitCode = -1;
    QByteArray output;
    // Exited 0 having run at least one test and skipped none.
    bool passed() const;
    // Copies the child's "[bench]" line, if any, to this test's output.
    void printBenchLine() const;
};

// Runs this test program's tests that match the filter inside the server,
// marked as the live child.
ChildRun runLiveChild(const XServer& server, const QString& gtestFilter, int timeoutMs = 120000,
                      const QProcessEnvironment& extra = {});

} // namespace quillmere::testing

// Skips a child test when it runs outside its parent's X server.
#define QUILLMERE_LIVE_CHILD_ONLY()                                                  \
    do {                                                                             \
        if (!::quillmere::testing::isLiveChild())                                    \
            GTEST_SKIP() << "runs inside the X server its parent test starts";      \
    } while (false)
