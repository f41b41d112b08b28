#include "SuiteFixture.h"

#include "app/monitor/MonitorStatusItem.h"
#include "app/monitor/SystemMonitor.h"
#include "app/selftest/SystemMonitorSuite.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"
#include "platform/desktop/sim/SimStatusBar.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace quillmere {
namespace {

using testing::LineRecorder;
using testing::ShellFixture;

// Reads the machine like the shipped monitor, but ranks only this process:
// on a shared machine strangers' compilers would crowd it out of the five.
class OwnProcessReader : public SystemReader {
public:
    ProcessTimes processTimes() override
    {
        ProcessTimes own;
        const ProcessTimes all = SystemReader::processTimes();
        if (const auto found = all.find(::getpid()); found != all.end())
            own.insert(*found);
        return own;
    }
};

// The same, having lost its memory reading.
class NoMemoryReader final : public OwnProcessReader {
public:
    std::optional<SystemStats::Memory> memory() override { return std::nullopt; }
};

template <class Reader>
std::unique_ptr<SystemMonitor> monitorOver()
{
    return std::make_unique<SystemMonitor>(std::make_unique<Reader>(), [] { return SystemMonitor::Clock::now(); });
}

struct MonitorSuiteFixture : ShellFixture {
    testing::TempDir work;
    LineRecorder recorder;

    MonitorSuiteFixture()
    {
        desktop::SimDesktop::shared().reset();
        testing::seedUser(start());
    }

    SelfTest::SystemMonitorRig rig()
    {
        SelfTest::SystemMonitorRig rig = SelfTest::SystemMonitorRig::shipped({recorder.sinks(), work.path(), {}});
        rig.preferences = preferences.get();
        rig.makeMonitor = &monitorOver<OwnProcessReader>;
        rig.makeStatusItem = [this](SystemMonitor& monitor, Preferences& settings) {
            return std::make_unique<MonitorStatusItem>(monitor, settings, *localization,
                                                       desktop::SimDesktop::shared().workspace(),
                                                       desktop::SimDesktop::shared().statusBar());
        };
        return rig;
    }
};

void cleanRun();
void brokenRun();

TEST(SystemMonitorSuite, ReadsTheMachineDrawsTheBadgeAndOpensThePanelAndABrokenMonitorFails)
{
    cleanRun();
    brokenRun();
}

void cleanRun()
{
    MonitorSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::systemMonitor(f.rig());

    EXPECT_TRUE(f.recorder.failures().empty()) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  the busiest apps are listed, this one among them (")) << f.recorder.all();
    EXPECT_TRUE(f.recorder.has("PASS  the panel fits what it shows ("));
    EXPECT_TRUE(f.recorder.has("INFO  battery: "));
    EXPECT_EQ(f.recorder.starting("PASS  ").size(), 12u);
    EXPECT_FALSE(QImage(QString::fromStdString((f.work.path() / "monitor-badge.png").string())).isNull());
    EXPECT_FALSE(QImage(QString::fromStdString((f.work.path() / "monitor-panel.png").string())).isNull());
    EXPECT_TRUE(desktop::SimDesktop::shared().statusBar().items().empty()) << "the item left the bar";
    EXPECT_TRUE(before.same()) << "settings file and pasteboard as the user left them";
}

// In the same test as the clean run: two suites loading a core each at the
// same time would crowd each other out of the busiest processes.
void brokenRun()
{
    MonitorSuiteFixture f;
    const testing::Untouched before(f.dir.path());
    SelfTest::SystemMonitorRig rig = f.rig();
    rig.makeMonitor = &monitorOver<NoMemoryReader>;
    SelfTest::systemMonitor(rig);

    EXPECT_EQ(f.recorder.failures(), std::vector<std::string>{"FAIL  memory is read"}) << f.recorder.all();
    EXPECT_TRUE(before.same());
}

} // namespace
} // namespace quillmere
