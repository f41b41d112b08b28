// Joining scrolling-capture frames of a 1440×900 @2x area (2880×1800 pixels).
#include "core/capture/ScrollJoiner.h"
#include "core/capture/ScrollStitch.h"
#include "core/support/Bitmap.h"
#include "tests/core/capture/ScrollTestPage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace quillmere;
using PixelRow = std::vector<std::uint8_t>;

constexpr int frameWidth = 2880;
constexpr int frameHeight = 1800;
constexpr int step = 240; // rows scrolled between frames
constexpr int frames = 8;

using quillmere::testing::mix;

// A tall page of text-like rows: blank lines between lines of varied pixels.
const Bitmap& page() {
    static const Bitmap bitmap = [] {
        Bitmap result(frameWidth, frameHeight + step * (frames - 1), {255, 255, 255, 255});
        for (int y = 0; y < result.height; ++y) {
            if (y % 40 >= 30)
                continue;
            for (int x = 0; x < frameWidth; ++x) {
                const std::uint8_t v = std::uint8_t(mix(std::uint32_t(y) * 2880u + std::uint32_t(x)) >> 24);
                result.set(x, y, {v, v, v, 255});
            }
        }
        return result;
    }();
    return bitmap;
}

struct FrameView {
    std::span<const std::uint8_t> bytes;
    const std::uint8_t* rows;
};

FrameView frameAt(int index) {
    const Bitmap& bitmap = page();
    const auto* start = bitmap.row(index * step);
    return {{start, bitmap.rowBytes() * frameHeight}, start};
}

ScrollJoiner<PixelRow>::Outcome join(ScrollJoiner<PixelRow>& joiner, const FrameView& frame) {
    const std::size_t rowBytes = page().rowBytes();
    auto rows = ScrollStitch::rowPrintsAndProfiles(frame.bytes, frameWidth, frameHeight, rowBytes, 0);
    return joiner.add(std::move(rows.prints), std::move(rows.profiles), [&](int y) {
        const auto* row = frame.rows + rowBytes * std::size_t(y);
        return PixelRow(row, row + rowBytes);
    });
}

// Prints, profiles and placing over a run of frames scrolling down; the
// time per frame is the reported time divided by `frames`.
void BM_JoinFrame(benchmark::State& state) {
    page();
    for (auto _ : state) {
        ScrollJoiner<PixelRow> joiner(0.2);
        for (int i = 0; i < frames; ++i)
            benchmark::DoNotOptimize(join(joiner, frameAt(i)));
        benchmark::DoNotOptimize(joiner.height());
    }
    state.SetItemsProcessed(state.iterations() * frames); // frames per second
}
BENCHMARK(BM_JoinFrame)->Unit(benchmark::kMillisecond);

// Placing alone, with prints and profiles made beforehand (as the capture
// does while the next frame is being grabbed).
void BM_PlaceFrame(benchmark::State& state) {
    const std::size_t rowBytes = page().rowBytes();
    std::vector<std::vector<std::uint64_t>> prints;
    std::vector<std::vector<std::uint8_t>> profiles;
    for (int i = 0; i < frames; ++i) {
        const auto frame = frameAt(i);
        prints.push_back(ScrollStitch::rowPrints(frame.bytes, frameWidth, frameHeight, rowBytes, 0));
        profiles.push_back(ScrollStitch::rowProfiles(frame.bytes, frameWidth, frameHeight, rowBytes, 0));
    }
    for (auto _ : state) {
        ScrollJoiner<PixelRow> joiner(0.2);
        for (int i = 0; i < frames; ++i) {
            const auto* rows = frameAt(i).rows;
            benchmark::DoNotOptimize(joiner.add(prints[std::size_t(i)], profiles[std::size_t(i)], [&](int y) {
                const auto* row = rows + rowBytes * std::size_t(y);
                return PixelRow(row, row + rowBytes);
            }));
        }
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_PlaceFrame)->Unit(benchmark::kMillisecond);

void BM_RowPrints(benchmark::State& state) {
    const auto frame = frameAt(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScrollStitch::rowPrints(frame.bytes, frameWidth, frameHeight, page().rowBytes(), 0));
}
BENCHMARK(BM_RowPrints)->Unit(benchmark::kMillisecond);

void BM_RowProfiles(benchmark::State& state) {
    const auto frame = frameAt(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ScrollStitch::rowProfiles(frame.bytes, frameWidth, frameHeight, page().rowBytes(), 0));
}
BENCHMARK(BM_RowProfiles)->Unit(benchmark::kMillisecond);

void BM_RowPrintsAndProfiles(benchmark::State& state) {
    const auto frame = frameAt(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ScrollStitch::rowPrintsAndProfiles(frame.bytes, frameWidth, frameHeight, page().rowBytes(), 0));
}
BENCHMARK(BM_RowPrintsAndProfiles)->Unit(benchmark::kMillisecond);

// The slow path: a frame that matches nothing goes through the loose match,
// the trail and the loose relocation over every remembered frame.
void BM_LostFrame(benchmark::State& state) {
    ScrollJoiner<PixelRow> joiner(0.2);
    for (int i = 0; i < frames - 1; ++i)
        join(joiner, frameAt(i));
    Bitmap stranger(frameWidth, frameHeight);
    for (std::size_t i = 0; i < stranger.pixels.size(); ++i)
        stranger.pixels[i] = std::uint8_t(mix(std::uint32_t(i) + 12345u));
    const FrameView view{stranger.pixels, stranger.pixels.data()};
    for (auto _ : state)
        benchmark::DoNotOptimize(join(joiner, view));
}
BENCHMARK(BM_LostFrame)->Unit(benchmark::kMillisecond);

} // namespace
