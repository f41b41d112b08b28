// The runs of the self-test. Each reports through check() and its own SKIP
// and INFO lines.
#include "app/selftest/FeedbackSelfTest.h"
#include "app/selftest/MainRun.h"
#include "app/selftest/MarketingShots.h"
#include "app/selftest/SelfTest.h"
#include "app/selftest/SuiteRig.h"
#include "app/selftest/WatermarkShots.h"

#include <QCoreApplication>

namespace quillmere::SelfTest {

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

bool shotsOnly(const QStringList& arguments, const std::filesystem::path& folder)
{
    // "--shots" followed by the output folder.
    const auto request = parse(arguments);
    if (!request || request->mode != Request::Mode::shots || !request->output)
        return false;
    runMarketingShots(MarketingShotsRig::shipped(Sinks::standard(), arguments), *request->output, folder);
    return true;
}

void run(const std::filesystem::path& folder)
{
    runMain(MainRunRig::shipped(folder, QCoreApplication::arguments()));
}

} // namespace quillmere::SelfTest
