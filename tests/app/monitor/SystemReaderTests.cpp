#include "SystemTree.h"

#include "app/monitor/ProcessStatFiles.h"
#include "app/monitor/SystemReader.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimServices.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace quillmere {
namespace {

using testing::SystemTree;
using Ticks = SystemStats::CPUTicks;

constexpr const char* maxCounter = "18446744073709551615";

TEST(SystemReader, CpuLineMapsOntoFourCounters)
{
    SystemTree tree;
    SystemReader reader(tree.path());
    EXPECT_FALSE(reader.cpuTicks()) << "no file";

    const std::vector<std::pair<std::string, std::optional<Ticks>>> cases{
        // user nice system idle iowait irq softirq steal guest guest_nice
        {"cpu  100 20 30 400 50 6 7 8 9 10\ncpu0 50 10 15 200 25 3 3 4 4 5\n", Ticks{100, 51, 450, 20}},
        {"cpu 1 2 3 4\n", Ticks{1, 3, 4, 2}},
        {"intr 1 2 3\ncpu 5 0 0 5 0 0 0 0\n", Ticks{5, 0, 5, 0}},
        {std::string("cpu ") + maxCounter + " 0 0 0 0 0 0 0\n", Ticks{UINT64_MAX, 0, 0, 0}},
        {std::string("cpu 0 0 ") + maxCounter + " 0 0 1 0 0\n", Ticks{0, 0, 0, 0}}, // the sum wraps
        {"", std::nullopt},
        {"cpu 1 2 3\n", std::nullopt},
        {"cpu a b c d\n", std::nullopt},
        {"cpu 1 2 -3 4\n", std::nullopt},
        {"cpu 18446744073709551616 0 0 0\n", std::nullopt},
        {"cpu0 1 2 3 4\n", std::nullopt},
    };
    for (const auto& [content, ticks] : cases) {
        tree.write("proc/stat", content);
        EXPECT_EQ(reader.cpuTicks(), ticks) << content;
    }
}

// The figures `free -b` prints for a saved meminfo.
struct FreeFigures {
    std::uint64_t total = 0, used = 0, buffCache = 0;
};

FreeFigures readFree(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line); // heading
    std::getline(file, line);
    std::istringstream row(line);
    std::string label;
    FreeFigures figures;
    std::uint64_t free = 0, shared = 0;
    row >> label >> figures.total >> figures.used >> free >> shared >> figures.buffCache;
    return figures;
}

TEST(SystemReader, MemoryMatchesWhatFreePrints)
{
    const std::filesystem::path fixtures = QUILLMERE_SOURCE_DIR "/tests/app/monitor/fixtures";
    SystemTree tree;
    std::filesystem::create_directories(tree.path() / "proc");
    std::filesystem::copy_file(fixtures / "meminfo", tree.path() / "proc/meminfo");
    const auto memory = SystemReader(tree.path()).memory();
    ASSERT_TRUE(memory);
    const auto free = readFree(fixtures / "free-b.txt");
    ASSERT_GT(free.total, 0u);
    EXPECT_EQ(memory->total, free.total);
    EXPECT_EQ(memory->used, free.used);
    EXPECT_EQ(memory->cached, free.buffCache);
    EXPECT_EQ(memory->app + memory->wired + memory->compressed, memory->used);
}

TEST(SystemReader, MemoryKindsAndBadFiles)
{
    SystemTree tree;
    SystemReader reader(tree.path());
    EXPECT_FALSE(reader.memory());

    tree.write("proc/meminfo", "MemTotal: 1000 kB\nMemFree: 100 kB\nMemAvailable: 400 kB\nBuffers: 10 kB\n"
                               "Cached: 200 kB\nSReclaimable: 30 kB\nSUnreclaim: 40 kB\nKernelStack: 5 kB\n"
                               "PageTables: 15 kB\nZswap: 50 kB\n");
    auto memory = reader.memory();
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->total, 1000u * 1024);
    EXPECT_EQ(memory->used, 600u * 1024);
    EXPECT_EQ(memory->wired, 60u * 1024);
    EXPECT_EQ(memory->compressed, 50u * 1024);
    EXPECT_EQ(memory->app, 490u * 1024);
    EXPECT_EQ(memory->cached, 240u * 1024);

    // More kernel memory than is in use (a kernel never reports this): the
    // app share stays at 0 rather than wrapping.
    tree.write("proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: 950 kB\nSUnreclaim: 80 kB\n");
    memory = reader.memory();
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->app, 0u);
    EXPECT_EQ(memory->used, 80u * 1024);

    for (const char* bad : {"", "MemTotal: 1000 kB\n", "MemAvailable: 10 kB\n", "MemTotal: lots\nMemAvailable: 1 kB\n"}) {
        tree.write("proc/meminfo", bad);
        EXPECT_FALSE(reader.memory()) << bad;
    }
}

TEST(SystemReader, NetworkSumsEveryInterfaceButLoopback)
{
    SystemTree tree;
    SystemReader reader(tree.path());
    EXPECT_FALSE(reader.network());
    const std::string heading = "Inter-|   Receive                                                |  Transmit\n"
                                " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets\n";
    const auto line = [](const std::string& name, const std::string& received, const std::string& sent) {
        return name + ": " + received + " 10 0 0 0 0 0 0 " + sent + " 20 0 0 0 0 0 0\n";
    };
    tree.write("proc/net/dev", heading + line("    lo", "1000", "1000") + line("  eth0", "5000", "700")
                                   + line("tun7", "300", "30") + line("  lo9", "90", "90"));
    tree.write("sys/class/net/eth0/flags", "0x1003\n");
    tree.write("sys/class/net/lo9/flags", "0x9\n"); // a second loopback, known by its flags
    tree.write("sys/class/net/lo/flags", "0x9\n");
    EXPECT_EQ(reader.network(), (SystemStats::NetworkCounters{5300, 730}));

    // Without flags only the name "lo" tells a loopback.
    tree.remove("sys/class/net");
    EXPECT_EQ(reader.network(), (SystemStats::NetworkCounters{5390, 820}));

    // Wrapping sums, skipped bad lines, and a file with no interfaces.
    tree.write("proc/net/dev", heading + line("a", maxCounter, "1") + line("b", "2", "1") + "garbage\n"
                                   + line("c", "x", "1") + "d: 1 2\n");
    EXPECT_EQ(reader.network(), (SystemStats::NetworkCounters{1, 2}));
    tree.write("proc/net/dev", heading);
    EXPECT_EQ(reader.network(), (SystemStats::NetworkCounters{0, 0}));
    for (const char* bad : {"", "eth0: 1 2 3 4 5 6 7 8 9 10\n"}) {
        tree.write("proc/net/dev", bad);
        EXPECT_FALSE(reader.network()) << bad;
    }
}

TEST(SystemReader, BatteryFromThePowerSupplies)
{
    using Battery = SystemStats::Battery;
    struct Case {
        const char* what;
        std::function<void(const SystemTree&)> make;
        std::optional<Battery> battery;
    };
    const std::vector<Case> cases{
        {"no supplies", [](const SystemTree&) {}, std::nullopt},
        {"mains only", [](const SystemTree& t) { t.supply("AC", {{"type", "Mains"}, {"online", "1"}}); },
         std::nullopt},
        {"energy 79 of 120 is 65 %, truncated",
         [](const SystemTree& t) {
             t.supply("BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "79"},
                               {"energy_full", "120"}, {"time_to_empty_now", "7260"}});
             t.supply("AC", {{"type", "Mains"}, {"online", "0"}});
         },
         Battery{65, false, false, 121}},
        {"charge, charging, time to full",
         [](const SystemTree& t) {
             t.supply("BAT1", {{"type", "Battery"}, {"status", "Charging"}, {"charge_now", "2000"},
                               {"charge_full", "4000"}, {"time_to_full_now", "5400"}});
             t.supply("AC", {{"type", "Mains"}, {"online", "1"}});
         },
         Battery{50, true, true, 90}},
        {"on the mains, not charging: no estimate even with a time to empty",
         [](const SystemTree& t) {
             t.supply("BAT0", {{"type", "Battery"}, {"status", "Not charging"}, {"capacity", "80"},
                               {"time_to_empty_now", "3600"}});
             t.supply("ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "1"}});
         },
         Battery{80, false, true, std::nullopt}},
        {"estimate from the energy and the power drawn",
         [](const SystemTree& t) {
             t.supply("BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "30000000"},
                               {"energy_full", "60000000"}, {"power_now", "10000000"}});
         },
         Battery{50, false, false, 180}},
        {"estimate to full from the charge and the current",
         [](const SystemTree& t) {
             t.supply("BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"charge_now", "1000"},
                               {"charge_full", "4000"}, {"current_now", "1500"}});
         },
         Battery{25, true, true, 120}},
        {"a full energy of 0 falls back to the capacity; under a minute is no estimate",
         [](const SystemTree& t) {
             t.supply("BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "5"},
                               {"energy_full", "0"}, {"capacity", "12"}, {"time_to_empty_now", "59"}});
         },
         Battery{12, false, false, std::nullopt}},
        {"a mouse's battery is not the machine's; no external supply: plugged in unless discharging",
         [](const SystemTree& t) {
             t.supply("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "30"}});
             t.supply("macsmc-battery", {{"type", "Battery"}, {"scope", "System"}, {"status", "Full"},
                                         {"capacity", "100"}});
         },
         Battery{100, false, true, std::nullopt}},
        {"a battery without any level is skipped for the next",
         [](const SystemTree& t) {
             t.supply("BAT0", {{"type", "Battery"}, {"status", "Unknown"}});
             t.supply("BAT1", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "7"}});
         },
         Battery{7, false, false, std::nullopt}},
    };
    for (const auto& c : cases) {
        SystemTree tree;
        c.make(tree);
        EXPECT_EQ(SystemReader(tree.path()).battery(), c.battery) << c.what;
    }
}

TEST(SystemReader, ProcessesByTheirStatLines)
{
    desktop::SimDesktop::shared().reset();
    SystemTree tree;
    tree.process(1, "systemd", 5, 7);
    tree.process(42, "a) (b", 100, 50);
    tree.process(43, "", 1, 1);
    tree.write("proc/77/stat", "77 (broken) S 1\n");
    tree.write("proc/78/status", "Name: no stat file\n");
    tree.write("proc/self/stat", "not a process folder");
    tree.write("proc/99999999999/stat", "too big");
    tree.process(4242, "Editor", 0, 0);

    auto& sim = desktop::SimDesktop::shared();
    const auto editor = sim.addApplication("Text Editor", "org.example.editor");
    tree.process(static_cast<int>(editor), "editor-bin", 3, 4);

    SystemReader reader(tree.path(), &sim.workspace());
    const auto times = reader.processTimes();
    const std::uint64_t tick = 1'000'000'000ull / static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
    std::vector<std::int32_t> pids;
    for (const auto& [pid, time] : times)
        pids.push_back(pid);
    std::vector<std::int32_t> expected{1, 42, 43, 4242, static_cast<std::int32_t>(editor)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pids, expected);
    EXPECT_EQ(times.at(1), (SystemReader::ProcessTime{"systemd", 12 * tick}));
    EXPECT_EQ(times.at(42).name, "a) (b");
    EXPECT_EQ(times.at(42).nanos, 150 * tick);
    EXPECT_EQ(times.at(43).name, "pid 43");
    EXPECT_EQ(times.at(static_cast<std::int32_t>(editor)).name, "Text Editor") << "the application's name first";

    EXPECT_EQ(reader.name(42), "a) (b");
    EXPECT_EQ(reader.name(static_cast<std::int32_t>(editor)), "Text Editor");
    EXPECT_EQ(reader.name(5151), "pid 5151");

    // A process that goes away between two reads is left out.
    tree.remove("proc/42");
    EXPECT_FALSE(reader.processTimes().contains(42));

    // Counters at the top of their range wrap instead of failing.
    tree.write("proc/9/stat", std::string("9 (x) S 1 1 1 0 -1 0 0 0 0 0 ") + maxCounter + " 1 0 0\n");
    EXPECT_TRUE(reader.processTimes().contains(9));
}

TEST(SystemReader, StatLineParsing)
{
    const auto parsed = parseProcessStat("7 (tmux: server) (1)) R 1 2 3 4 5 6 7 8 9 10 11 12 13");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "tmux: server) (1)");
    EXPECT_EQ(parsed->ticks, 11u + 12u);
    EXPECT_FALSE(parseProcessStat("7 tmux R 1 2 3"));
    EXPECT_FALSE(parseProcessStat("7 (x) R 1 2 3"));
    EXPECT_FALSE(parseProcessStat(")( R 1 2 3 4 5 6 7 8 9 10 11 12 13"));
    EXPECT_FALSE(parseProcessStat(""));
}

TEST(SystemReader, TheRootComesFromTheEnvironment)
{
    {
        testing::ScopedEnv unset("QUILLMERE_SYSTEM_ROOT", nullptr);
        EXPECT_EQ(SystemReader::defaultRoot(), "/");
    }
    testing::ScopedEnv set("QUILLMERE_SYSTEM_ROOT", "/srv/fixture");
    EXPECT_EQ(SystemReader::defaultRoot(), "/srv/fixture");
}

// The machine this runs on, read the way the app reads it.
TEST(SystemReader, RealProcReadsThisMachine)
{
    SystemReader reader("/");
    const auto memory = reader.memory();
    ASSERT_TRUE(memory);
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kilobytes = 0;
    meminfo >> name >> kilobytes;
    ASSERT_EQ(name, "MemTotal:");
    EXPECT_EQ(memory->total, kilobytes * 1024);
    EXPECT_LE(memory->used, memory->total);
    EXPECT_TRUE(reader.cpuTicks());
    EXPECT_TRUE(reader.network());
    const auto times = reader.processTimes();
    EXPECT_TRUE(times.contains(static_cast<std::int32_t>(::getpid())));
}

} // namespace
} // namespace quillmere
