// The built app as a whole process on an X server of the benchmark's own
// (openbox, a tray): CPU while it rests with nothing open, and while the
// shelf stands open and nothing is touched, at 1440×900 and 2880×1800.
// CPU is the process's user and system time from /proc over the window.
// QUILLMERE_BUNDLE points at another build's Quillmere.app to compare.
#include "tests/support/LiveX.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using quillmere::testing::XServer;

QString bundle()
{
    if (const char* other = std::getenv("QUILLMERE_BUNDLE"))
        return QString::fromLocal8Bit(other);
    return QStringLiteral(QUILLMERE_BUNDLE_DIR);
}

// User and system time of the whole process, in seconds.
std::optional<double> cpuSeconds(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // Fields after the command, which may hold spaces, closed by ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A settings file that has seen the welcome, in a home of its own.
bool prepareHome(const QString& home)
{
    const QString folder = home + "/.config/quillmere";
    if (!QDir().mkpath(folder) || !QDir().mkpath(home + "/.local/share") || !QDir().mkpath(home + "/runtime"))
        return false;
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile plist(folder + "/app.quillmere.Quillmere.plist");
    if (!plist.open(QIODevice::WriteOnly))
        return false;
    plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                "<plist version=\"1.0\"><dict><key>app.welcomed</key><true/></dict></plist>\n");
    return true;
}

// Whether a window of the screen's width and most of its height is mapped:
// the open shelf's panel.
bool shelfShows(const XServer& server, QSize screen)
{
    const QByteArray tree = server.run("xwininfo", {"-root", "-tree"});
    const QRegularExpression panel(QString(R"(\b%1x(\d+)\+0\+0\b)").arg(screen.width()));
    for (auto match = panel.globalMatch(QString::fromUtf8(tree)); match.hasNext();) {
        const int height = match.next().captured(1).toInt();
        if (height > screen.height() / 2 && height < screen.height())
            return true;
    }
    return false;
}

// One run: the app on a fresh server, optionally with the shelf opened by
// its hot key, then `seconds` of rest measured.
void measure(benchmark::State& state, QSize screen, bool openShelf, double seconds)
{
    XServer server({.size = screen, .windowManager = true});
    if (!server.isRunning()) {
        state.SkipWithError(qPrintable(server.error()));
        return;
    }
    server.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"});
    QTemporaryDir home;
    if (!home.isValid() || !prepareHome(home.path())) {
        state.SkipWithError("no home for the app");
        return;
    }
    QProcessEnvironment environment = server.environment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    environment.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.start(bundle() + "/Contents/MacOS/Quillmere", {});
    if (!app.waitForStarted(10000)) {
        state.SkipWithError("the app did not start");
        return;
    }
    // Past the start's own work (history, tray, warm-ups).
    QThread::sleep(8);
    if (openShelf) {
        // A few clips on the shelf, copied by another client.
        for (int i = 1; i <= 6; ++i) {
            QProcess& copy = server.start("xclip", {"-selection", "clipboard"});
            copy.write(QString("clip number %1 with some words").arg(i).toUtf8());
            copy.closeWriteChannel();
            QThread::msleep(1200);
        }
        server.run("xdotool", {"mousemove", QString::number(screen.width() / 2), QString::number(screen.height() / 2)});
        server.run("xdotool", {"key", "alt+c"});
        QElapsedTimer waited;
        waited.start();
        while (!shelfShows(server, screen) && waited.elapsed() < 10000)
            QThread::msleep(100);
        if (!shelfShows(server, screen)) {
            state.SkipWithError("the shelf did not open");
            app.kill();
            app.waitForFinished();
            return;
        }
        // Past the opening's animations.
        QThread::sleep(2);
    }
    for (auto _ : state) {
        const auto before = cpuSeconds(app.processId());
        QElapsedTimer clock;
        clock.start();
        QThread::msleep(static_cast<unsigned long>(seconds * 1000));
        const auto after = cpuSeconds(app.processId());
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        if (!before || !after) {
            state.SkipWithError("the app ended");
            break;
        }
        // Share of one core over the window.
        state.counters["cores"] = (*after - *before) / elapsed;
    }
    if (openShelf && !shelfShows(server, screen))
        state.SkipWithError("the shelf closed while measured");
    app.terminate();
    if (!app.waitForFinished(5000)) {
        app.kill();
        app.waitForFinished();
    }
}

void BM_RestingWithNothingOpen(benchmark::State& state)
{
    measure(state, {1440, 900}, false, 60);
}
BENCHMARK(BM_RestingWithNothingOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ShelfOpenUntouched(benchmark::State& state)
{
    measure(state, {int(state.range(0)), int(state.range(1))}, true, 10);
}
BENCHMARK(BM_ShelfOpenUntouched)
    ->Args({1440, 900})
    ->Args({2880, 1800})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
