// Text recognition of one 2880 x 1800 screen: the first call (which starts
// the worker's engine), the calls after it and one after the engines were
// given back, on a screen with a dozen lines and on one full of text (the
// argument: lines per column), with the process's peak resident size once
// the engine has read it.
#include "platform/media/CodeReader.h"
#include "platform/media/TextRecognizer.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using quillmere::Bitmap;

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "media_recognition_bench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    return app;
}

// Two columns of prose at a screen's usual text size, as a Retina screenshot.
Bitmap screenOfText(int linesPerColumn)
{
    application();
    QImage image(2880, 1800, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const char* sentences[] = {"The quarterly figures arrive on Friday, with the notes from the review.",
                               "Please send the signed forms back before the meeting next week.",
                               "Every copy of the report keeps its history and its attachments."};
    int index = 0;
    for (int column = 0; column < 2; ++column) {
        for (int y = 80, line = 0; y < 1760 && line < linesPerColumn; y += 44, ++line)
            painter.drawText(80 + column * 1440, y, sentences[index++ % 3]);
    }
    painter.end();
    Bitmap bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), bitmap.rowBytes(), bitmap.row(y));
    return bitmap;
}

double peakResidentMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_FirstRecognition(benchmark::State& state)
{
    const Bitmap picture = screenOfText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto text = quillmere::TextRecognizer::recognize(picture);
        if (!text || text->empty())
            state.SkipWithError("nothing recognised");
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_FirstRecognition)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Recognition(benchmark::State& state)
{
    const Bitmap picture = screenOfText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(quillmere::TextRecognizer::recognize(picture));
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_Recognition)->Arg(6)->Arg(38)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engines go after half a minute without work; the next read starts one
// again and must stay as quick as a first read.
void BM_RecognitionAfterTheEnginesWereGivenBack(benchmark::State& state)
{
    const Bitmap picture = screenOfText(static_cast<int>(state.range(0)));
    quillmere::TextRecognizer::recognize(picture);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::seconds(35));
        state.ResumeTiming();
        const auto text = quillmere::TextRecognizer::recognize(picture);
        if (!text || text->empty())
            state.SkipWithError("nothing recognised");
    }
}
BENCHMARK(BM_RecognitionAfterTheEnginesWereGivenBack)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CodeReadingWithoutCodes(benchmark::State& state)
{
    const Bitmap picture = screenOfText(38);
    for (auto _ : state)
        benchmark::DoNotOptimize(quillmere::CodeReader::read(picture));
}
BENCHMARK(BM_CodeReadingWithoutCodes)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
