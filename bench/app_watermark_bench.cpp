// Drawing the automatic watermark onto a 1440×900 @2x capture (2880×1800 pixels).
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/WatermarkPresets.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace quillmere;

const QImage& capture()
{
    static const QImage picture = [] {
        QImage image(2880, 1800, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(236, 238, 242));
        QPainter painter(&image);
        painter.fillRect(0, 0, 520, 1800, QColor(40, 44, 52));
        for (int row = 0; row < 30; ++row)
            painter.fillRect(640, 120 + row * 54, 1400 + (row * 137) % 700, 22, QColor(120, 124, 132));
        return image;
    }();
    return picture;
}

const WatermarkContext context{1.7e9, "Europe/Berlin", std::string("Ada Lovelace"), std::string("Safari"), std::nullopt};

Watermark factoryTiled()
{
    const auto presets = WatermarkPresets::factory("Signature", "Internal only", "For internal use only");
    return presets.items().at(1);
}

void applyTiled(benchmark::State& state, Watermark watermark)
{
    for (auto _ : state) {
        auto drawn = WatermarkRenderer::apply(watermark, context, capture(), std::nullopt, 2, {});
        benchmark::DoNotOptimize(drawn);
    }
}

void BM_TiledOutline(benchmark::State& state)
{
    applyTiled(state, factoryTiled());
}
BENCHMARK(BM_TiledOutline)->Unit(benchmark::kMillisecond);

void BM_TiledShadow(benchmark::State& state)
{
    Watermark watermark = factoryTiled();
    watermark.effect = Watermark::Effect::shadow;
    applyTiled(state, watermark);
}
BENCHMARK(BM_TiledShadow)->Unit(benchmark::kMillisecond);

void BM_CornerShadow(benchmark::State& state)
{
    const auto presets = WatermarkPresets::factory("Signature", "Internal only", "For internal use only");
    applyTiled(state, presets.items().at(0));
}
BENCHMARK(BM_CornerShadow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is shown.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
