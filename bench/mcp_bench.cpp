// The MCP server over a history of 100,000 clips: the first reply of a fresh
// process, and a search_clipboard call.
#include "core/history/ClipStore.h"
#include "mcp/Server.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace quillmere;

constexpr int kClipCount = 100'000;

struct History {
    std::filesystem::path folder;

    History()
    {
        char pattern[] = "/tmp/quillmere-mcp-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        ClipStore store(folder);
        std::mt19937_64 random(7);
        const char* words[] = {"meeting", "budget", "notes", "invoice", "release", "draft", "review", "plan",
                               "travel", "design", "report", "server", "update", "agenda", "summary", "link"};
        std::uniform_int_distribution<int> pick(0, 15);
        std::uniform_int_distribution<int> length(2, 300);
        for (int i = 0; i < kClipCount; ++i) {
            std::string text;
            for (int w = length(random); w > 0; --w)
                text += std::string(words[pick(random)]) + " ";
            text += std::to_string(i);
            store.add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text),
                std::nullopt, std::nullopt, 1'700'000'000.0 + i);
        }
    }

    ~History() { std::filesystem::remove_all(folder); }
};

History& history()
{
    static History made;
    return made;
}

mcp::Server readyServer()
{
    mcp::Server server(history().folder, "app.quillmere.Quillmere",
        [](bool) { return mcp::AccessSettings{true, std::nullopt, std::nullopt}; }, {});
    server.respond(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})");
    server.respond(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    return server;
}

void searchClipboard(benchmark::State& state, const char* query)
{
    auto server = readyServer();
    const std::string line = std::string(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"search_clipboard","arguments":{"query":")")
        + query + R"("}}})";
    for (auto _ : state)
        benchmark::DoNotOptimize(server.respond(line));
}
BENCHMARK_CAPTURE(searchClipboard, twoWords, "meeting budget")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchClipboard, rareWord, "99999")->Unit(benchmark::kMillisecond);

void listRecent(benchmark::State& state)
{
    auto server = readyServer();
    const std::string line = R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_recent","arguments":{"limit":50}}})";
    for (auto _ : state)
        benchmark::DoNotOptimize(server.respond(line));
}
BENCHMARK(listRecent)->Unit(benchmark::kMillisecond);

// A whole process: start, read the bundle and defaults, answer initialize, exit.
void startToFirstReply(benchmark::State& state)
{
    const std::string command = std::string("echo '{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2024-11-05\"}}' | '")
        + QUILLMERE_BUNDLE_DIR + "/Contents/MacOS/quillmere-mcp' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("server failed");
    }
}
BENCHMARK(startToFirstReply)->Unit(benchmark::kMillisecond);

// A whole process as a client starts it, without a shell: spawned on two
// pipes, handshake and tools/list written at once, timed until the tools/list
// answer has arrived, then its input closed and the process reaped. Access is
// on in a settings domain of the bench's own. QUILLMERE_MCP_SERVER names
// another build of the server to compare.
void startToToolsList(benchmark::State& state)
{
    char pattern[] = "/tmp/quillmere-mcp-start-XXXXXX";
    const std::filesystem::path config = ::mkdtemp(pattern);
    std::filesystem::create_directories(config / "quillmere");
    std::ofstream(config / "quillmere/app.quillmere.Quillmere.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>mcp.enabled</key><true/></dict></plist>)";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const char* other = std::getenv("QUILLMERE_MCP_SERVER");
    const std::string server = other ? other : std::string(QUILLMERE_BUNDLE_DIR) + "/Contents/MacOS/quillmere-mcp";
    const std::string requests = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})" "\n"
                                 R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n"
                                 R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})" "\n";
    for (auto _ : state) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        char* arguments[] = {const_cast<char*>(server.c_str()), nullptr};
        pid_t child = 0;
        const int spawned = ::posix_spawn(&child, server.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        int lines = 0;
        if (spawned == 0 && ::write(in[1], requests.data(), requests.size()) == static_cast<ssize_t>(requests.size())) {
            char buffer[8192];
            for (ssize_t got; lines < 2 && (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
                lines += static_cast<int>(std::count(buffer, buffer + got, '\n'));
        }
        state.PauseTiming();
        ::close(in[1]);
        ::close(out[0]);
        if (spawned == 0)
            ::waitpid(child, nullptr, 0);
        state.ResumeTiming();
        if (lines < 2) {
            state.SkipWithError("no tools/list answer");
            break;
        }
    }
    std::filesystem::remove_all(config);
}
BENCHMARK(startToToolsList)->Unit(benchmark::kMillisecond);

} // namespace
