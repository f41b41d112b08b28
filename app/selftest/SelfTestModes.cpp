// The runs of the self-test. Each reports through check() and its own SKIP
// and INFO lines; a run whose features are not part of this build says so.
#include "app/selftest/FeedbackSelfTest.h"
#include "app/selftest/MainRun.h"
#include "app/selftest/SelfTest.h"
#include "app/selftest/SuiteRig.h"
#include "app/selftest/WatermarkShots.h"

#include <QCoreApplication>

namespace quillmere::SelfTest {

namespace {

constexpr const char* kNotBuilt = "not part of this build yet";

} // namespace

void runFeedback(const std::filesystem::path& folder, const CheckFunction& check)
{
    FeedbackSelfTest::run(folder, check, QCoreApplication::arguments());
}

void runWatermarkShots(const std::filesystem::path& output, const CheckFunction& check, const WaitFunction& wait)
{
    Sinks sinks = Sinks::standard();
    sinks.check = check;
    sinks.wait = wait;
    WatermarkSelfTest::shots(WatermarkSelfTest::ShotsRig::shipped(sinks, output, QCoreApplication::arguments()));
}

bool shotsOnly(const QStringList& arguments, const std::filesystem::path&)
{
    // "--shots" followed by the output folder.
    const qsizetype index = arguments.indexOf(QStringLiteral("--shots"));
    if (index < 0 || index + 1 >= arguments.size())
        return false;
    skip("product pictures", kNotBuilt);
    return true;
}

void run(const std::filesystem::path& folder)
{
    runMain(MainRunRig::shipped(folder, QCoreApplication::arguments()));
}

} // namespace quillmere::SelfTest
