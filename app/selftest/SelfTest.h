#pragma once

#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The built-in test mode: "--self-test [base folder]" runs checks of the
// app's own features instead of the app, prints one line per check and a
// summary on standard output, and ends the process with status 0 when every
// check passed, else 1.
namespace quillmere::SelfTest {

// The check and wait functions handed to the runs that report through them.
using CheckFunction = std::function<void(bool passed, const std::string& name)>;
using WaitFunction = std::function<void(double seconds, const std::function<bool()>& until)>;

// The command line, read: which run, in which folder.
struct Request {
    enum class Mode { feedback, watermarkShots, shots, full };

    Mode mode = Mode::full;
    // The folder after "--self-test"; none uses a fresh private folder.
    std::optional<std::filesystem::path> base;
    // The output folder of the watermark or product pictures.
    std::optional<std::filesystem::path> output;
};

// Nothing without "--self-test" in the list (the program path first).
// Relative paths are taken against the current folder.
std::optional<Request> parse(const QStringList& arguments);
bool isRequested(const QStringList& arguments);

// Without "--self-test" returns at once, printing nothing. With it runs the
// chosen mode, prints the summary and ends the process: it never returns.
void runIfRequested(const QStringList& arguments);

// Prints "PASS  name" or "FAIL  name"; a failure is counted.
void check(bool passed, std::string_view name);
// Lets the app's events flow until the condition holds or the time is up;
// 0 s or less returns at once without asking the condition.
void wait(double seconds, const std::function<bool()>& until = {});
// Failed checks so far.
int failures();

// Thrown out of wait() at the slice after SIGINT or SIGTERM arrived, so the
// guards on the way put the user's settings and pasteboard back before the
// summary; not a std::exception, so no suite takes it for a failed step.
struct Stopped {
    int signal = 0;
};
// Asks the next wait() to stop the run (what the signals do).
void requestStop(int signal);

// "SKIP  <what>: <why>" and "INFO  <text>": never counted.
void skip(std::string_view what, std::string_view why);
void info(std::string_view text);
// "ALL CHECKS PASSED", or the number followed by " CHECK(S) FAILED".
std::string summary(int failures);
int exitStatus(int failures);

// The work folder: "quillmere-self-test" in the base folder, emptied, or in
// a fresh private folder (0700) under $TMPDIR when there is no base.
std::filesystem::path makeWorkFolder(const std::optional<std::filesystem::path>& base);

// The modes.
void runFeedback(const std::filesystem::path& folder, const CheckFunction& check);
void runWatermarkShots(const std::filesystem::path& output, const CheckFunction& check, const WaitFunction& wait);
// True when it ran the product pictures ("--shots" followed by a folder).
bool shotsOnly(const QStringList& arguments, const std::filesystem::path& folder);
void run(const std::filesystem::path& folder);

} // namespace quillmere::SelfTest
