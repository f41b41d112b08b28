// A 1 MiB text of hostile shape (only newlines, dots, braces, dates, deep
// JSON, one long link) through what a user reaches with it: its Title Case,
// its spoken description, and its code look as the shelf's card and quick
// look paint it (tokens included).
#include "app/shelf/CardFaces.h"
#include "bench/AppBenchSupport.h"
#include "core/history/ClipItem.h"
#include "core/history/ClipLook.h"
#include "core/history/TextTransform.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using namespace quillmere;

constexpr std::size_t kSize = 1 << 20;

std::string repeated(std::string_view piece)
{
    std::string out;
    out.reserve(kSize + piece.size());
    while (out.size() + piece.size() <= kSize)
        out += piece;
    out.append(kSize - out.size(), ' ');
    return out;
}

std::string deepJson()
{
    const std::size_t depth = (kSize - 1) / 6;
    std::string out;
    out.reserve(kSize);
    for (std::size_t i = 0; i < depth; ++i)
        out += "{\"a\":";
    out += '1';
    out.append(depth, '}');
    return out;
}

std::string longLink()
{
    std::string out = "https://example.com/path?";
    int parameter = 0;
    while (out.size() < kSize - 16)
        out += "p" + std::to_string(parameter++) + "=v&";
    return out;
}

const std::string& hostile(int shape)
{
    static const std::array<std::string, 6> texts{repeated("\n"), repeated("."), repeated("{}"),
                                                  repeated("2026-12-17 "), deepJson(), longLink()};
    return texts[std::size_t(shape)];
}

const char* shapeName(int shape)
{
    static const std::array<const char*, 6> names{"newlines", "dots", "braces", "dates", "deep_json", "link"};
    return names[std::size_t(shape)];
}

void BM_TitleCase(benchmark::State& state)
{
    const std::string& text = hostile(int(state.range(0)));
    state.SetLabel(shapeName(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextTransform(TextTransform::titleCase).apply(text));
}
BENCHMARK(BM_TitleCase)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_Spoken(benchmark::State& state)
{
    ClipItem item;
    item.kind = ClipKind::text;
    item.text = hostile(int(state.range(0)));
    state.SetLabel(shapeName(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipLook::spoken(item));
}
BENCHMARK(BM_Spoken)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The shelf card's code face (7 rows at 10.5 points) and the quick look's
// code block (400 rows at 18 points), as painted.
void paintCodeLook(benchmark::State& state, QSize size, int rows, double points)
{
    QImage canvas(size * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    const std::string& text = hostile(int(state.range(0)));
    state.SetLabel(shapeName(int(state.range(0))));
    for (auto _ : state) {
        QPainter painter(&canvas);
        faces::paintCode(painter, QRectF(QPointF(0, 0), QSizeF(size)), QString::fromStdString(text), rows, points);
    }
}

void BM_CodeCard(benchmark::State& state)
{
    paintCodeLook(state, QSize(220, 150), 7, 10.5);
}
BENCHMARK(BM_CodeCard)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_CodeQuickLook(benchmark::State& state)
{
    paintCodeLook(state, QSize(640, 480), 400, 18);
}
BENCHMARK(BM_CodeQuickLook)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "looks");
}
