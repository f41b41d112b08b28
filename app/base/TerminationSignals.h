#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillmere {

// SIGTERM, SIGINT and SIGHUP as ordinary events: once install() has run they
// no longer end the process; an instance reports each one on the main
// thread.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Catches the three signals from now on; signals that come before an
    // instance exists are reported by it. Call it first thing in main.
    static void install();

    explicit TerminationSignals(QObject* parent = nullptr);

signals:
    void received(int signal);

private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quillmere
