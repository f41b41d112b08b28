// The typing aids inside the keyboard tap: one key-down through the snippet
// expander with 200 snippets, the first one after an edit of 500, and the
// paste stack's ⌘V writing a queued 2880×1800 picture entry to the
// pasteboard.
#include "bench/AppBenchSupport.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/PasteStackController.h"
#include "app/clipboard/SnippetExpander.h"
#include "core/history/ClipFilter.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/KeyboardLayout.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace quillmere;

struct Fixture {
    bench::BenchFolder base{"typing"};
    Preferences& preferences = *base.preferences;
    std::unique_ptr<ClipboardService> service;

    Fixture()
    {
        std::vector<Snippet> snippets;
        for (int i = 0; i < 200; ++i)
            snippets.push_back({Uuid::random(), "zq" + std::to_string(1000 + i), "Snippet text number " + std::to_string(i)});
        preferences.setSnippets(snippets);
        preferences.setSnippetsEnabled(true);
        service = std::make_unique<ClipboardService>(std::make_unique<ClipStore>(base.folder / "history"), preferences);
        service->setPictureReading({[] { return false; }, [](const Bitmap&) { return std::nullopt; },
                                    [](const Bitmap&) { return std::vector<std::string>{}; }});
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// Ordinary prose: the buffer fills to its limit, no snippet matches.
void BM_KeyDownWith200Snippets(benchmark::State& state)
{
    auto& f = fixture();
    SnippetExpander expander(f.preferences);
    const std::string prose = "the quick brown fox jumps over the lazy dog while zq typing on ";
    std::vector<desktop::KeyEvent> keys;
    for (const char c : prose)
        keys.push_back(desktop::makeKeyEvent(*desktop::KeyboardLayout::usANSI().keyCodeTyping(std::string(1, c)), 0));
    std::size_t next = 0;
    for (auto _ : state) {
        expander.keyDown(keys[next]);
        next = (next + 1) % keys.size();
    }
    if (expander.expansions() != 0)
        state.SkipWithError("a snippet matched");
}
BENCHMARK(BM_KeyDownWith200Snippets)->Unit(benchmark::kMicrosecond);

// The first key-down after the snippet list changed makes the matcher of
// the new list: what a burst of edits in the settings leaves to one key.
void BM_FirstKeyDownAfterAnEditWith500Snippets(benchmark::State& state)
{
    auto& f = fixture();
    std::vector<Snippet> snippets;
    for (int i = 0; i < 500; ++i)
        snippets.push_back({Uuid::random(), ";s" + std::to_string(i), "A snippet of some length, number " + std::to_string(i)});
    f.preferences.setSnippets(snippets);
    SnippetExpander expander(f.preferences);
    const desktop::KeyEvent key = desktop::makeKeyEvent(*desktop::KeyboardLayout::usANSI().keyCodeTyping("a"), 0);
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        snippets[250].abbreviation = ";e" + std::to_string(edits++);
        f.preferences.setSnippets(snippets);
        state.ResumeTiming();
        expander.keyDown(key);
    }
}
BENCHMARK(BM_FirstKeyDownAfterAnEditWith500Snippets)->Unit(benchmark::kMicrosecond);

void BM_PasteShortcutWithAPicture(benchmark::State& state)
{
    auto& f = fixture();
    const QByteArray png = bench::screenshotPng(0);
    f.service->record(CopiedImage{CopiedBytes(png.begin(), png.end())}, "com.example.editor");
    f.service->finishWrites();
    const std::int64_t id = f.service->store().items(ClipFilter::image, "", 1).at(0).id;
    PasteStackController controller(*f.service, f.preferences);
    controller.start(false);
    for (auto _ : state) {
        state.PauseTiming();
        f.service->finishWrites();
        controller.recorded(id);
        state.ResumeTiming();
        if (!controller.pasteShortcut())
            state.SkipWithError("nothing was queued");
    }
    controller.stop();
}
BENCHMARK(BM_PasteShortcutWithAPicture)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "typing");
}
