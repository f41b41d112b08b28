#include "app/recording/ScreenRecorder.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Screens.h"
#include "platform/media/MovieReader.h"
#include "tests/support/LiveX.h"
#include "tests/support/MovieProbe.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

// Recording a real X screen: the parent starts Xvfb, the child records a
// region an xterm keeps rewriting and reads the movie back. With a sound
// server of the test's own, the movie carries what it plays and hears.

namespace quillmere {
namespace {

int differingPixels(const Bitmap& a, const Bitmap& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const Rgba p = a.at(x, y);
            const Rgba q = b.at(x, y);
            count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    return count;
}

TEST(LiveRecordingChild, TwoSecondsOfAChangingRegionReadBackAsAMovie)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(desktop::backend(), desktop::Backend::live);
    QProcess peer;
    peer.start("xterm", {"-geometry", "60x20+0+0", "-e", "sh", "-c", "while true; do date +%N; sleep 0.05; done"});
    ASSERT_TRUE(peer.waitForStarted(5000));
    QTest::qWait(1000);

    const testing::TempDir dir;
    const desktop::Screen screen = desktop::screens::all().front();
    ScreenRecorder::Options options;
    options.target = desktop::StreamTarget{screen, desktop::Rect{{0, screen.frame.size.height - 240}, {320, 240}}, std::nullopt};
    options.size = QSize(320, 240);
    options.fps = 30;
    options.url = dir.path() / "live.mp4";
    // The sound server the parent names does not exist: both sources are left out.
    options.sound = ScreenRecorder::Sound::systemAudio | ScreenRecorder::Sound::microphone;
    ScreenRecorder recorder(options);
    recorder.start();
    QTest::qWait(2000);
    const auto result = recorder.stop(true);
    ASSERT_TRUE(result.has_value());
    std::cout << "[bench] live 320x240 for 2 s: " << recorder.frames() << " frames, " << recorder.dropped()
              << " dropped" << std::endl;
    EXPECT_NEAR(result->duration, 2.0, 0.3);
    EXPECT_GE(recorder.frames(), 40);

    const auto movie = testing::probeMovie(result->url);
    ASSERT_TRUE(movie && movie->video);
    EXPECT_EQ(movie->video->profile, "High");
    EXPECT_EQ(movie->video->width, 320);
    EXPECT_EQ(movie->video->height, 240);
    EXPECT_EQ(recorder.sound(), 0);
    EXPECT_TRUE(movie->audio.empty()) << "a source that cannot be opened is left out of the movie";

    media::MovieReader reader(result->url);
    const auto early = reader.frameAt(0.1, 320, 240);
    const auto late = reader.frameAt(1.8, 320, 240);
    ASSERT_TRUE(early && late);
    EXPECT_GT(differingPixels(*early, *late), 20) << "the xterm's lines changed";
    peer.kill();
    peer.waitForFinished(3000);
}

TEST(LiveRecording, RecordsARegionOfARealXScreen)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    ASSERT_FALSE(QStandardPaths::findExecutable("xterm").isEmpty());
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QProcessEnvironment extra;
    extra.insert("PULSE_SERVER", "unix:/nonexistent/quillmere-sound");
    const testing::ChildRun child = testing::runLiveChild(server, "LiveRecordingChild.*", 90000, extra);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    child.printBenchLine();
}

// A PulseAudio server of the test's own: a null sink whose monitor is what
// the system plays, and a source read from a pipe as the microphone. It
// ends with the object.
class SoundServer {
public:
    explicit SoundServer(const std::filesystem::path& runtime) : runtime_(runtime)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PULSE_RUNTIME_PATH", path(""));
        // No session bus to register on, and none to start for a display.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillmere-bus");
        environment.remove("DISPLAY");
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=no",
            "--realtime=no", "--high-priority=no", "--log-target=stderr",
            "-L", "module-null-sink sink_name=quillmere_speakers",
            "-L", "module-pipe-source source_name=quillmere_microphone file=" + path("microphone")
                + " format=s16le rate=48000 channels=1",
            "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + path("native")});
        if (!server_.waitForStarted(5000)) {
            error_ = "pulseaudio did not start: " + server_.errorString();
            return;
        }
        QElapsedTimer waited;
        waited.start();
        while (!control({"info"})) {
            if (server_.state() == QProcess::NotRunning || waited.elapsed() > 10000) {
                error_ = "pulseaudio did not come up: " + QString::fromUtf8(server_.readAll());
                stop();
                return;
            }
            server_.waitForFinished(100);
        }
        if (!control({"set-default-sink", "quillmere_speakers"}) || !control({"set-default-source", "quillmere_microphone"})) {
            error_ = "pactl could not choose the devices";
            stop();
            return;
        }
        // An idle null sink plays silence in blocks of seconds and takes a
        // new listener's shorter latency only at the next block: a listener
        // of its own keeps the blocks short, as a sound card's are.
        listener_.setStandardOutputFile(QProcess::nullDevice());
        listener_.start("parec", {"--server", address(), "--latency-msec=10", "-d", "quillmere_speakers.monitor"});
        if (!listener_.waitForStarted(5000)) {
            error_ = "parec did not start: " + listener_.errorString();
            stop();
            return;
        }
        // Until that next block the sink renders a tone played now seconds
        // ahead, and a recording hears it only that much later.
        waited.restart();
        while (sinkLatency() > 0.05) {
            if (waited.elapsed() > 10000) {
                error_ = "the null sink kept its long blocks";
                stop();
                return;
            }
            server_.waitForFinished(100);
        }
    }
    ~SoundServer() { stop(); }

    bool isRunning() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QString address() const { return "unix:" + path("native"); }
    QString microphonePipe() const { return path("microphone"); }

private:
    QString path(const char* name) const { return QString::fromStdString((runtime_ / name).string()); }
    // What the sink has rendered ahead of the clock, in seconds.
    double sinkLatency() const
    {
        QProcess pactl;
        pactl.start("pactl", {"--server", address(), "list", "sinks"});
        if (!pactl.waitForFinished(5000))
            return 1e9;
        const auto match = QRegularExpression(R"(\n\s*Latency: (\d+) usec)").match(QString::fromUtf8(pactl.readAll()));
        return match.hasMatch() ? match.captured(1).toDouble() / 1e6 : 1e9;
    }
    bool control(const QStringList& arguments) const
    {
        QProcess pactl;
        pactl.start("pactl", QStringList{"--server", address()} + arguments);
        return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    }
    void stop()
    {
        listener_.kill();
        listener_.waitForFinished(3000);
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }

    std::filesystem::path runtime_;
    QProcess server_;
    QProcess listener_;
    QString error_;
};

constexpr int sampleRate = 48000;
constexpr double speakerTone = 440;
constexpr double microphoneTone = 880;

// A sine tone as a 16-bit PCM WAV file.
void writeTone(const std::filesystem::path& file, double frequency, double seconds, int channels)
{
    const auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
    QByteArray data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * frequency * i / sampleRate));
        for (int channel = 0; channel < channels; ++channel)
            data.append(reinterpret_cast<const char*>(&value), 2);
    }
    const auto word = [](QByteArray& to, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    QByteArray wav("RIFF");
    word(wav, 36 + static_cast<std::uint32_t>(data.size()), 4);
    wav += "WAVEfmt ";
    word(wav, 16, 4);
    word(wav, 1, 2); // PCM
    word(wav, static_cast<std::uint32_t>(channels), 2);
    word(wav, sampleRate, 4);
    word(wav, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    word(wav, static_cast<std::uint32_t>(channels * 2), 2);
    word(wav, 16, 2);
    wav += "data";
    word(wav, static_cast<std::uint32_t>(data.size()), 4);
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(wav + data);
}

// Feeds a tone into the microphone's pipe at the pace it is heard: the
// pipe source passes on whatever it reads at once.
std::jthread feedMicrophone(const QString& pipe)
{
    return std::jthread([path = pipe.toStdString()](std::stop_token stop) {
        // The server keeps the pipe open; a full pipe drops a chunk
        // rather than blocking the test.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        constexpr int chunk = sampleRate / 100;
        std::vector<std::int16_t> samples(chunk);
        std::int64_t written = 0;
        auto due = std::chrono::steady_clock::now();
        while (!stop.stop_requested()) {
            for (int i = 0; i < chunk; ++i, ++written)
                samples[static_cast<std::size_t>(i)] =
                    static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * microphoneTone * written / sampleRate));
            if (::write(fd, samples.data(), samples.size() * 2) < 0 && errno != EAGAIN)
                break;
            due += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(due);
        }
        ::close(fd);
    });
}

struct Heard {
    double level = 0; // root mean square, full scale 1
    // Amplitude of each test tone in the stretch. A busy machine drops bits
    // of the played tone, which blurs its pitch as zero crossings count it
    // but leaves it far stronger than a tone an octave away.
    double speaker = 0;
    double microphone = 0;
};

// Goertzel's filter: the amplitude of one frequency in samples[from, to).
double amplitudeAt(const std::vector<float>& samples, std::size_t from, std::size_t to, double frequency)
{
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / sampleRate);
    double previous = 0, beforePrevious = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(to - from);
}

// What a stretch of the track sounds like, from 0.4 s to 1.4 s.
Heard listen(const std::vector<float>& samples)
{
    const std::size_t from = sampleRate * 4 / 10, to = std::min(samples.size(), std::size_t{sampleRate} * 14 / 10);
    Heard heard;
    if (to <= from + 1)
        return heard;
    double power = 0;
    for (std::size_t i = from; i < to; ++i)
        power += samples[i] * samples[i];
    heard.level = std::sqrt(power / static_cast<double>(to - from));
    heard.speaker = amplitudeAt(samples, from, to, speakerTone);
    heard.microphone = amplitudeAt(samples, from, to, microphoneTone);
    return heard;
}

TEST(LiveRecordingSoundChild, WhatThePrivateServerPlaysAndHearsBecomesTwoAudibleTracks)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    const testing::TempDir dir;
    writeTone(dir.path() / "tone.wav", speakerTone, 4, 2);
    std::jthread microphone = feedMicrophone(qEnvironmentVariable("QUILLMERE_TEST_MICROPHONE_PIPE"));
    QProcess player;
    player.start("paplay", {QString::fromStdString((dir.path() / "tone.wav").string())});
    ASSERT_TRUE(player.waitForStarted(5000));
    QTest::qWait(300);

    const desktop::Screen screen = desktop::screens::all().front();
    ScreenRecorder::Options options;
    options.target = desktop::StreamTarget{screen, desktop::Rect{{0, 0}, {64, 64}}, std::nullopt};
    options.size = QSize(64, 64);
    options.url = dir.path() / "sound.mp4";
    options.sound = ScreenRecorder::Sound::systemAudio | ScreenRecorder::Sound::microphone;
    ScreenRecorder recorder(options);
    ASSERT_EQ(recorder.sound(), options.sound) << "both sources open on the private server";
    recorder.start();
    QTest::qWait(2000);
    const auto result = recorder.stop(true);
    microphone.request_stop();
    player.kill();
    player.waitForFinished(3000);
    ASSERT_TRUE(result.has_value());

    const auto movie = testing::probeMovie(result->url);
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->audio.size(), 2u) << "system audio first, then the microphone";
    const struct {
        const char* source;
        int channels;
        bool speakerTone;
    } expected[] = {{"system audio", 2, true}, {"microphone", 1, false}};
    for (int track = 0; track < 2; ++track) {
        const auto& stream = movie->audio[static_cast<std::size_t>(track)];
        const auto& want = expected[track];
        EXPECT_EQ(stream.codec, "aac") << want.source;
        EXPECT_EQ(stream.sampleRate, sampleRate) << want.source;
        EXPECT_EQ(stream.channels, want.channels) << want.source;
        const std::vector<float> sound = testing::decodeSound(result->url, track);
        // Heard from early on: a source that starts late leaves only a tail to judge.
        EXPECT_GE(sound.size(), std::size_t{sampleRate} * 14 / 10) << want.source << " covers the recording";
        const Heard heard = listen(sound);
        std::cout << want.source << ": level " << heard.level << ", " << speakerTone << " Hz at " << heard.speaker
                  << ", " << microphoneTone << " Hz at " << heard.microphone << std::endl;
        EXPECT_GT(heard.level, 0.1) << want.source << " is above silence";
        const double own = want.speakerTone ? heard.speaker : heard.microphone;
        const double other = want.speakerTone ? heard.microphone : heard.speaker;
        EXPECT_GT(own, 0.05) << want.source << " carries its own tone";
        EXPECT_GT(own, 4 * other) << want.source << " carries its own tone, not the other's";
    }
}

TEST(LiveRecording, RecordsSystemAudioAndTheMicrophoneFromARealSoundServer)
{
    if (testing::isLiveChild())
        GTEST_SKIP();
    for (const char* tool : {"pulseaudio", "pactl", "paplay", "parec"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/setup.sh installs it)";
    const testing::TempDir runtime;
    // A server that cannot start fails: skipped, the sound would go unchecked again.
    const SoundServer sound(runtime.path());
    ASSERT_TRUE(sound.isRunning()) << sound.error().toStdString();
    const testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    QProcessEnvironment extra;
    extra.insert("PULSE_SERVER", sound.address());
    extra.insert("PULSE_RUNTIME_PATH", QString::fromStdString(runtime.path().string()));
    extra.insert("QUILLMERE_TEST_MICROPHONE_PIPE", sound.microphonePipe());
    const testing::ChildRun child = testing::runLiveChild(server, "LiveRecordingSoundChild.*", 60000, extra);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere
