// Screen recording: 1080p30 screen frames through the movie writer by x264
// preset (CPU per second of video), the GIF of a 10 s 800×600 screen movie,
// and a recorder whose encoder cannot keep up (drops counted, memory flat).
#include "app/recording/GIFMaker.h"
#include "app/recording/ScreenRecorder.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimFrameStream.h"
#include "platform/media/MovieWriter.h"
#include "bench/AppBenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace quillmere;

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// A screen: a sidebar, lines of "text" and a window that moves and types a line per frame.
QImage screenFrame(QSize size, int index)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(236, 238, 242));
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 6, size.height(), QColor(40, 44, 52));
    const int rows = size.height() / 30;
    for (int row = 0; row < rows; ++row)
        painter.fillRect(size.width() / 5, 20 + row * 30, (row * 137 + index * 3) % (size.width() / 2) + 40, 12,
            QColor(120, 124, 132));
    const QRect window(100 + (index * 7) % (size.width() / 2), 80 + (index * 3) % (size.height() / 3), size.width() / 3,
        size.height() / 3);
    painter.fillRect(window, QColor(250, 250, 250));
    painter.setPen(Qt::black);
    painter.drawText(window.adjusted(12, 12, -12, -12), Qt::TextWordWrap,
        QString("frame %1 ").repeated(1 + index % 40));
    return image;
}

const std::vector<QImage>& screenFrames(QSize size)
{
    static std::map<std::pair<int, int>, std::vector<QImage>> cache;
    auto& frames = cache[{size.width(), size.height()}];
    if (frames.empty())
        for (int i = 0; i < 60; ++i)
            frames.push_back(screenFrame(size, i));
    return frames;
}

std::filesystem::path scratch(const char* name)
{
    const auto folder = std::filesystem::temp_directory_path() / ("quillmere-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / name;
}

// Cores used while encoding one second of 1080p30 screen frames.
void writerPreset(benchmark::State& state, const char* preset)
{
    const QSize size(1920, 1080);
    const auto& frames = screenFrames(size);
    double cores = 0;
    for (auto _ : state) {
        const auto path = scratch("preset.mp4");
        std::filesystem::remove(path);
        media::MovieSettings settings{size.width(), size.height(), 30, 12'000'000, {}};
        settings.preset = preset;
        media::MovieWriter writer(path, settings);
        writer.startSession(media::MediaTime::zero());
        QElapsedTimer wall;
        wall.start();
        const double cpu = processCpuSeconds();
        for (int i = 0; i < 90; ++i) {
            const QImage& frame = frames[static_cast<std::size_t>(i) % frames.size()];
            writer.appendVideo(frame.constBits(), static_cast<int>(frame.bytesPerLine()), media::MediaTime{i, 30});
        }
        writer.finish(media::MediaTime{90, 30});
        cores = (processCpuSeconds() - cpu) / 3.0; // CPU seconds per second of video
        state.counters["wall_per_video_s"] = wall.elapsed() / 3000.0;
    }
    state.counters["cores"] = cores;
}
BENCHMARK_CAPTURE(writerPreset, ultrafast, "ultrafast")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(writerPreset, superfast, "superfast")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(writerPreset, veryfast, "veryfast")->Unit(benchmark::kMillisecond)->Iterations(1);

// The GIF of a 10 s 800×600 screen movie at the delivery's settings.
void gifOfScreenMovie(benchmark::State& state)
{
    const QSize size(800, 600);
    const auto movie = scratch("gif-source.mp4");
    std::filesystem::remove(movie);
    {
        media::MovieWriter writer(movie, media::MovieSettings{size.width(), size.height(), 30, 4'000'000, {}});
        writer.startSession(media::MediaTime::zero());
        const auto& frames = screenFrames(size);
        for (int i = 0; i < 300; ++i) {
            const QImage& frame = frames[static_cast<std::size_t>(i) % frames.size()];
            writer.appendVideo(frame.constBits(), static_cast<int>(frame.bytesPerLine()), media::MediaTime{i, 30});
        }
        writer.finish(media::MediaTime{300, 30});
    }
    for (auto _ : state) {
        const auto made = GIFMaker::make(movie, scratch("screen.gif"), 15, 960);
        state.counters["frames"] = made.frames;
    }
}
BENCHMARK(gifOfScreenMovie)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 60 fps 1080p stream in real time into the slowest preset: the encoder
// cannot keep up, frames are dropped and counted, and memory stays flat once
// the encoder has warmed up.
void slowEncoderDrops(benchmark::State& state)
{
    desktop::SimDesktop::shared().reset();
    desktop::SimStreamClock::shared().setManual(false);
    const desktop::Screen screen = desktop::screens::all().front();
    for (auto _ : state) {
        ScreenRecorder::Options options;
        options.target = desktop::StreamTarget{screen, std::nullopt, std::nullopt};
        options.size = QSize(1920, 1080);
        options.fps = 60;
        options.preset = "veryslow";
        options.url = scratch("slow.mp4");
        std::filesystem::remove(options.url);
        ScreenRecorder recorder(options);
        recorder.start();
        QElapsedTimer wall;
        wall.start();
        long warm = 0;
        long peak = 0;
        while (wall.elapsed() < 16000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (wall.elapsed() >= 8000) {
                warm = warm ? warm : residentKiB();
                peak = std::max(peak, residentKiB());
            }
        }
        recorder.stop(true);
        state.counters["frames"] = static_cast<double>(recorder.frames());
        state.counters["dropped"] = static_cast<double>(recorder.dropped());
        state.counters["rss_after_warmup_MiB"] = warm / 1024.0;
        state.counters["rss_growth_after_warmup_MiB"] = (peak - warm) / 1024.0;
    }
}
BENCHMARK(slowEncoderDrops)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return quillmere::bench::runHeadless(argc, argv, "recording", [] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("quillmere-bench-" + std::to_string(::getpid())), ignored);
    });
}
