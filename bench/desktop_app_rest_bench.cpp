// The built app as a whole process on an X server of the benchmark's own
// (openbox, a tray): CPU while it rests with nothing open, and while the
// shelf stands open and nothing is touched, at 1440×900 and 2880×1800; its
// resident memory after start, after one copied picture was read and a
// minute later. CPU is the process's user and system time from /proc over
// the window; the busiest threads are printed to standard error.
// QUILLMERE_BUNDLE points at another build's Quillmere.app to compare.
#include "tests/support/LiveX.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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
#include <cstring>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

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

// Nanoseconds on a processor of each thread alive now: finer than the clock
// ticks of /proc's stat for a process that hardly runs.
std::map<QString, double> runningNanoseconds(qint64 pid)
{
    std::map<QString, double> threads;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + "/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            threads[tid] = stat.readAll().split(' ').front().toDouble();
    }
    return threads;
}

// Seconds run between two readings by the threads alive at the second; a
// thread that ended meanwhile is missing, and counted by the ticks only.
double runningSecondsBetween(const std::map<QString, double>& before, const std::map<QString, double>& after)
{
    double nanoseconds = 0;
    for (const auto& [tid, ran] : after) {
        const auto earlier = before.find(tid);
        nanoseconds += ran - (earlier == before.end() ? 0 : earlier->second);
    }
    return nanoseconds / 1e9;
}

// User and system seconds of each thread, summed by thread name.
std::map<QString, std::pair<int, double>> threadSeconds(qint64 pid)
{
    std::map<QString, std::pair<int, double>> threads;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + "/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (open < 0 || close < open || fields.size() < 13)
            continue;
        auto& entry = threads[QString::fromUtf8(line.mid(open + 1, close - open - 1))];
        ++entry.first;
        entry.second += (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    return threads;
}

void printBusiestThreads(const std::map<QString, std::pair<int, double>>& before,
    const std::map<QString, std::pair<int, double>>& after, double elapsed)
{
    for (const auto& [name, entry] : after) {
        const auto earlier = before.find(name);
        const double used = entry.second - (earlier == before.end() ? 0 : earlier->second.second);
        if (used / elapsed >= 0.001)
            std::fprintf(stderr, "  thread %-20s x%-2d %.3f cores\n", qPrintable(name), entry.first, used / elapsed);
    }
}

// Resident memory, in megabytes, from the process's status.
double residentMegabytes(qint64 pid, const char* key = "VmRSS:")
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// A 1440×900 page of text, as a screenshot someone copies.
QByteArray pagePng()
{
    QImage page(1440, 900, QImage::Format_RGB32);
    page.fill(qRgb(250, 250, 250));
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    for (int row = 0; row < 24; ++row)
        painter.drawText(60, 60 + row * 34, QString("Quarterly report line %1: revenue %2 and costs %3").arg(row + 1).arg(4100 + row).arg(900 + row));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    return png;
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

enum class Scene { resting, shelfOpen, pictureRead };

// One run: the app on a fresh server, optionally with the shelf opened by
// its hot key or a picture copied, then `seconds` of rest measured.
void measure(benchmark::State& state, QSize screen, Scene scene, double seconds)
{
    const bool openShelf = scene == Scene::shelfOpen;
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
    state.counters["rss_start_mb"] = residentMegabytes(app.processId());
    if (scene == Scene::pictureRead) {
        QTemporaryDir pictures;
        QFile page(pictures.filePath("page.png"));
        if (!pictures.isValid() || !page.open(QIODevice::WriteOnly) || page.write(pagePng()) <= 0) {
            state.SkipWithError("no picture to copy");
            return;
        }
        page.close();
        server.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", page.fileName()});
        // Read within these seconds; the peak tells the engines were loaded.
        QThread::sleep(15);
        state.counters["rss_read_mb"] = residentMegabytes(app.processId());
        state.counters["rss_peak_mb"] = residentMegabytes(app.processId(), "VmHWM:");
    }
    if (openShelf) {
        // A few clips on the shelf, copied by another client. From files:
        // written to its input, nothing would leave this process's buffer,
        // as no event loop runs here.
        QTemporaryDir clips;
        for (int i = 1; i <= 6; ++i) {
            QFile clip(clips.filePath(QString("clip-%1.txt").arg(i)));
            if (!clip.open(QIODevice::WriteOnly) || clip.write(QString("clip number %1 with some words").arg(i).toUtf8()) <= 0) {
                state.SkipWithError("no clip to copy");
                return;
            }
            clip.close();
            server.start("xclip", {"-selection", "clipboard", "-i", clip.fileName()});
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
        const auto threadsBefore = threadSeconds(app.processId());
        const auto before = cpuSeconds(app.processId());
        const auto runningBefore = runningNanoseconds(app.processId());
        QElapsedTimer clock;
        clock.start();
        QThread::msleep(static_cast<unsigned long>(seconds * 1000));
        const auto after = cpuSeconds(app.processId());
        const double running = runningSecondsBetween(runningBefore, runningNanoseconds(app.processId()));
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        if (!before || !after) {
            state.SkipWithError("the app ended");
            break;
        }
        // Share of one core over the window.
        state.counters["cores"] = (*after - *before) / elapsed;
        state.counters["cores_ns"] = running / elapsed;
        state.counters["rss_mb"] = residentMegabytes(app.processId());
        std::fprintf(stderr, "%dx%d scene %d: %.4f cores (%.5f by the nanosecond), %.1f MB\n", screen.width(),
            screen.height(), static_cast<int>(scene), (*after - *before) / elapsed, running / elapsed,
            residentMegabytes(app.processId()));
        printBusiestThreads(threadsBefore, threadSeconds(app.processId()), elapsed);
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
    measure(state, {1440, 900}, Scene::resting, 60);
}
BENCHMARK(BM_RestingWithNothingOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The minute after a copied page of text was read: rss_mb is the memory at
// its end.
void BM_MinuteAfterAPictureWasRead(benchmark::State& state)
{
    measure(state, {1440, 900}, Scene::pictureRead, 60);
}
BENCHMARK(BM_MinuteAfterAPictureWasRead)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ShelfOpenUntouched(benchmark::State& state)
{
    measure(state, {int(state.range(0)), int(state.range(1))}, Scene::shelfOpen, 10);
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
    // Fonts for the copied page; no window of its own.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
