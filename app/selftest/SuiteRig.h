#pragma once

#include "app/selftest/SelfTest.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QThreadPool>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What every suite of the full run is handed: where it reports, how it lets
// the app work while it waits, and its folder. Each suite takes a rig of its
// own made of these sinks and factories of the feature objects it drives;
// the shipped rig builds the real ones, a test hands in others.
namespace quillmere::SelfTest {

struct Sinks {
    CheckFunction check;
    WaitFunction wait;
    std::function<void(std::string_view what, std::string_view why)> skip;
    std::function<void(std::string_view text)> info;

    // The process's result lines and event-pumping wait.
    static Sinks standard();
};

// What the full run hands each suite row.
struct SuiteContext {
    Sinks sinks;
    std::filesystem::path folder;
    // The run's test picture (1200 × 700, "Invoice total 4,280 USD").
    QImage picture;
};

// One row of the full run's suite table. A row whose feature is not part
// of this build has no run and prints a SKIP line in its place.
struct SuiteRow {
    std::string name;
    std::function<void(const SuiteContext&)> run;
};

// Runs the work on the thread pool and hands its result back to the GUI
// thread by a queued invocation; lets events flow meanwhile, at most for the
// time given. None when the work did not finish in time.
template <class Result>
std::optional<Result> offMainThread(const Sinks& sinks, double seconds, std::function<Result()> work)
{
    struct Outcome {
        std::optional<Result> value;
    };
    auto outcome = std::make_shared<Outcome>();
    QPointer<QCoreApplication> application(QCoreApplication::instance());
    QThreadPool::globalInstance()->start([outcome, application, work = std::move(work)] {
        Result result = work();
        if (application)
            QMetaObject::invokeMethod(
                application, [outcome, result = std::move(result)]() mutable { outcome->value = std::move(result); },
                Qt::QueuedConnection);
    });
    sinks.wait(seconds, [outcome] { return outcome->value.has_value(); });
    return std::move(outcome->value);
}

} // namespace quillmere::SelfTest
