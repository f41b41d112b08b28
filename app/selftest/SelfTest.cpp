#include "app/selftest/SelfTest.h"

#include "app/base/EditMenu.h"
#include "app/base/TerminationSignals.h"
#include "app/selftest/DataFolderTidy.h"
#include "app/selftest/SuiteRig.h"
#include "platform/foundation/Paths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace quillmere::SelfTest {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kSlice = std::chrono::milliseconds(50);
constexpr const char* kWorkFolderName = "quillmere-self-test";

int failureCount = 0;
int stopSignal = 0;

// Scripts read the lines through a pipe: each goes out whole, at once.
void printLine(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The argument right after the first occurrence of the switch; nothing when
// the switch is absent or last.
std::optional<QString> valueAfter(const QStringList& arguments, const QString& name)
{
    const qsizetype index = arguments.indexOf(name);
    if (index < 0 || index + 1 >= arguments.size())
        return std::nullopt;
    return arguments[index + 1];
}

fs::path absolutePath(const QString& text)
{
    return fs::absolute(fs::path(text.toStdString())).lexically_normal();
}

// Waits until the slice's end, handling events as they come.
void handleEventsUntil(Clock::time_point end)
{
    bool over = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&over] { over = true; });
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    timer.start(std::max<std::chrono::milliseconds>(left, std::chrono::milliseconds(0)));
    while (!over)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace

std::optional<Request> parse(const QStringList& arguments)
{
    const qsizetype entry = arguments.indexOf(QStringLiteral("--self-test"));
    if (entry < 0)
        return std::nullopt;
    Request request;
    // Whatever follows is the base folder, even another switch.
    if (entry + 1 < arguments.size())
        request.base = absolutePath(arguments[entry + 1]);
    if (arguments.contains(QStringLiteral("--feedback-only"))) {
        request.mode = Request::Mode::feedback;
    } else if (const auto output = valueAfter(arguments, QStringLiteral("--watermark-shots"))) {
        request.mode = Request::Mode::watermarkShots;
        request.output = absolutePath(*output);
    } else if (const auto shots = valueAfter(arguments, QStringLiteral("--shots"))) {
        request.mode = Request::Mode::shots;
        request.output = absolutePath(*shots);
    }
    return request;
}

bool isRequested(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--self-test"));
}

void check(bool passed, std::string_view name)
{
    printLine(std::string(passed ? "PASS  " : "FAIL  ") + std::string(name));
    if (!passed)
        ++failureCount;
}

void wait(double seconds, const std::function<bool()>& until)
{
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (Clock::now() >= deadline)
        return;
    for (;;) {
        if (until && until())
            return;
        handleEventsUntil(std::min(Clock::now() + kSlice, deadline));
        if (stopSignal != 0)
            throw Stopped{std::exchange(stopSignal, 0)};
        if (Clock::now() >= deadline)
            return;
    }
}

int failures()
{
    return failureCount;
}

void requestStop(int signal)
{
    stopSignal = signal;
}

Sinks Sinks::standard()
{
    return Sinks{
        [](bool passed, const std::string& name) { SelfTest::check(passed, name); },
        [](double seconds, const std::function<bool()>& until) { SelfTest::wait(seconds, until); },
        [](std::string_view what, std::string_view why) { SelfTest::skip(what, why); },
        [](std::string_view text) { SelfTest::info(text); },
    };
}

void skip(std::string_view what, std::string_view why)
{
    printLine("SKIP  " + std::string(what) + ": " + std::string(why));
}

void info(std::string_view text)
{
    printLine("INFO  " + std::string(text));
}

std::string summary(int failures)
{
    return failures == 0 ? "ALL CHECKS PASSED" : std::to_string(failures) + " CHECK(S) FAILED";
}

int exitStatus(int failures)
{
    return failures == 0 ? 0 : 1;
}

fs::path makeWorkFolder(const std::optional<fs::path>& base)
{
    fs::path folder;
    if (base) {
        folder = *base / kWorkFolderName;
        // A link standing there goes itself; what it points to stays.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    } else {
        // The shared temporary folder is open to every account: a private
        // folder of our own keeps the scratch histories to ourselves.
        std::string pattern = (paths::temporary() / "quillmere-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder = fs::path(pattern) / kWorkFolderName;
        else
            folder = paths::temporary() / kWorkFolderName;
    }
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

void runIfRequested(const QStringList& arguments)
{
    const auto request = parse(arguments);
    if (!request)
        return;
    const fs::path folder = makeWorkFolder(request->base);
    printLine("Quillmere self-test → " + folder.string());
    EditMenu::install();

    // An interrupted run stops at its next wait and still puts back what it changed.
    TerminationSignals::install();
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, [](int signal) { requestStop(signal); });

    const Sinks sinks = Sinks::standard();
    // The suites store logos and backups through the user's own stores;
    // std::exit below ends no scope, hence the explicit reset.
    std::optional<DataFolderTidy> tidy(std::in_place);
    try {
        switch (request->mode) {
        case Request::Mode::feedback:
            runFeedback(folder, sinks.check);
            break;
        case Request::Mode::watermarkShots:
            runWatermarkShots(*request->output, sinks.check, sinks.wait);
            break;
        case Request::Mode::shots:
        case Request::Mode::full:
            if (!shotsOnly(arguments, folder))
                run(folder);
            break;
        }
    } catch (const Stopped& stopped) {
        check(false, "the run finished (stopped by signal " + std::to_string(stopped.signal) + ")");
    }
    tidy.reset();

    printLine(summary(failureCount));
    std::exit(exitStatus(failureCount));
}

} // namespace quillmere::SelfTest
