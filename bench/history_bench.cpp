// The history store at 100,000 clips of everyday text (10 to 2,000
// characters): recording one clip, searching, and the first page.
#include "core/history/ClipStore.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

using quillmere::ClipFilter;
using quillmere::ClipKind;
using quillmere::ClipStore;

constexpr int kClipCount = 100'000;
constexpr int kPageLimit = 300; // what a history view lists

// Pseudo-words from English-like syllables, picked with a Zipf-like skew so
// that some trigrams are everywhere and others rare, as in real text.
class TextMaker {
public:
    TextMaker()
    {
        const char* syllables[] = {"ta", "re", "con", "ver", "sa", "tion", "in", "for", "mat", "pro", "ject",
                                   "me", "et", "ing", "bud", "get", "de", "sign", "re", "port", "a", "ble",
                                   "com", "pu", "ter", "net", "work", "da", "ta", "base", "ly", "ment"};
        std::uniform_int_distribution<int> count(1, 4);
        std::uniform_int_distribution<std::size_t> pick(0, std::size(syllables) - 1);
        for (int i = 0; i < 6000; ++i) {
            std::string word;
            for (int s = count(random_); s > 0; --s)
                word += syllables[pick(random_)];
            words_.push_back(word);
        }
        words_[0] = "meeting";
        words_[1] = "budget";
    }

    std::string text()
    {
        // Log-uniform length: many short copies, some long ones.
        std::uniform_real_distribution<double> logLength(std::log(10.0), std::log(2000.0));
        const auto length = static_cast<std::size_t>(std::exp(logLength(random_)));
        std::string out;
        while (out.size() < length) {
            if (!out.empty())
                out += random_() % 12 == 0 ? ". " : " ";
            out += words_[zipf()];
        }
        out.resize(length);
        return out + " #" + std::to_string(serial_++);
    }

private:
    std::size_t zipf()
    {
        std::uniform_real_distribution<double> u(0, 1);
        const double n = static_cast<double>(words_.size());
        return static_cast<std::size_t>(std::pow(n, u(random_))) - 1;
    }

    std::mt19937_64 random_{20240601};
    std::vector<std::string> words_;
    std::uint64_t serial_ = 0;
};

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<ClipStore> store;
    TextMaker maker;
    double now = 1'700'000'000;

    Fixture()
    {
        char pattern[] = "/tmp/quillmere-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        store = std::make_unique<ClipStore>(folder);
        for (int i = 0; i < kClipCount; ++i)
            add();
        for (int i = 0; i < 50; ++i)
            store->setPinned(1 + i * 1999, true);
    }

    ~Fixture()
    {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void add()
    {
        const auto text = maker.text();
        now += 1;
        store->add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text),
                   "com.example.editor", std::nullopt, now);
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void BM_Add(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state)
        f.add();
}
BENCHMARK(BM_Add)->Unit(benchmark::kMicrosecond);

void BM_FirstPage(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->items(ClipFilter::all, "", kPageLimit));
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMicrosecond);

void search(benchmark::State& state, const char* text)
{
    auto& f = fixture();
    std::size_t found = 0;
    for (auto _ : state) {
        auto items = f.store->items(ClipFilter::all, text, kPageLimit);
        found = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(search, three_chars_common, "ver")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, three_chars_rare, "xqz")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, two_words, "meeting budget")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, two_words_rare, "meeting #4242")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, two_chars, "ve")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(search, with_escape, "100%")->Unit(benchmark::kMicrosecond);

void BM_FilteredFirstPage(benchmark::State& state)
{
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->items(ClipFilter::text, "", kPageLimit));
}
BENCHMARK(BM_FilteredFirstPage)->Unit(benchmark::kMicrosecond);

} // namespace
