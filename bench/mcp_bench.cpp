// The MCP server over a history of 100,000 clips: the first reply of a fresh
// process, and a search_clipboard call.
#include "core/history/ClipStore.h"
#include "mcp/Server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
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

} // namespace
