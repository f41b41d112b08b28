// The app's start, headless: from launch to the hot keys registered, over an
// empty and a 100,000-clip history, in this process and as the whole built
// program; then what a running copy costs while idle (CPU, resident memory).
#include "app/base/AppPaths.h"
#include "app/main/AppDelegate.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace quillmere;

constexpr int kLargeHistory = 100'000;

fs::path makeTempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "quillmere-start-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// Everyday texts of 10 to 2,000 characters.
void fill(const fs::path& folder, int clips)
{
    ClipStore store(folder);
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> length(10, 2000);
    std::uniform_int_distribution<int> letter('a', 'z');
    double now = 1'700'000'000;
    for (int i = 0; i < clips; ++i) {
        std::string text(static_cast<std::size_t>(length(random)), ' ');
        for (std::size_t c = 0; c < text.size(); c += 1 + random() % 7)
            text[c] = static_cast<char>(letter(random));
        text += " #" + std::to_string(i);
        store.add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text),
                  "com.example.editor", std::nullopt, now += 1);
    }
}

// A home for the app with a history of the given size, made once.
struct Home {
    fs::path root = makeTempFolder();
    fs::path data = root / "data";
    fs::path runtime = root / "runtime";

    explicit Home(int clips)
    {
        fs::create_directories(data);
        fs::create_directories(root / "config");
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        if (clips > 0)
            fill(data / "Quillmere", clips);
    }
    ~Home()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void useInThisProcess() const
    {
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        environment.insert("HOME", QString::fromStdString(root.string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        return environment;
    }
};

Home& home(int clips)
{
    static Home empty(0);
    static Home large(kLargeHistory);
    return clips == 0 ? empty : large;
}

const fs::path kProgram = fs::path(QUILLMERE_BUNDLE_DIR) / "Contents/MacOS/Quillmere";

// In this process: the delegate's launch, store to hot keys.
void BM_DelegateLaunch(benchmark::State& state)
{
    const Home& h = home(static_cast<int>(state.range(0)));
    h.useInThisProcess();
    for (auto _ : state) {
        desktop::SimDesktop::shared().reset();
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        if (delegate.shortcuts().registered.size() != 13)
            state.SkipWithError("hot keys missing");
    }
}
BENCHMARK(BM_DelegateLaunch)->Arg(0)->Arg(kLargeHistory)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole program: from starting the process to its history open in
// WAL mode (the step right before the hot keys). Manual time.
void BM_ProgramLaunch(benchmark::State& state)
{
    const Home& h = home(static_cast<int>(state.range(0)));
    const fs::path shared = h.data / "Quillmere" / "History.sqlite-shm";
    for (auto _ : state) {
        QProcess app;
        app.setProcessEnvironment(h.environment());
        QElapsedTimer clock;
        clock.start();
        app.start(QString::fromStdString(kProgram.string()), {});
        while (!fs::exists(shared) && clock.elapsed() < 10000)
            QThread::usleep(200);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
        app.waitForFinished(5000);
    }
}
BENCHMARK(BM_ProgramLaunch)->Arg(0)->Arg(kLargeHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

double processorSeconds(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(content.substr(content.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double residentMegabytes(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A running copy left alone for ten seconds after its start.
void BM_IdleRunningCopy(benchmark::State& state)
{
    const Home& h = home(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QProcess app;
        app.setProcessEnvironment(h.environment());
        app.start(QString::fromStdString(kProgram.string()), {});
        app.waitForStarted();
        QThread::sleep(2);
        const double before = processorSeconds(app.processId());
        QThread::sleep(10);
        const double used = processorSeconds(app.processId()) - before;
        state.counters["cpu_percent"] = used / 10.0 * 100.0;
        state.counters["rss_mb"] = residentMegabytes(app.processId());
        ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
        app.waitForFinished(5000);
    }
}
BENCHMARK(BM_IdleRunningCopy)->Arg(0)->Arg(kLargeHistory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) {
        const std::string platform = "offscreen:configfile=" + (fs::path(QUILLMERE_BUNDLE_DIR) / "Contents/Resources/offscreen-screens.json").string();
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
