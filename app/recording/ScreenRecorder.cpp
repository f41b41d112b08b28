#include "app/recording/ScreenRecorder.h"

#include "app/recording/RecordingFailure.h"
#include "core/capture/RecordingPlan.h"
#include "platform/media/MovieWriter.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace quillmere {
namespace {

constexpr std::int64_t nanoseconds = 1'000'000'000;
constexpr int encoderRoom = 2;

media::MediaTime movieTime(std::int64_t ns)
{
    return {ns, static_cast<std::int32_t>(nanoseconds)};
}

} // namespace

ScreenRecorder::ScreenRecorder(Options options)
    : url_(std::move(options.url)), size_(options.size), fps_(options.fps < 1 ? 30 : options.fps),
      keepsPausedFrames_(options.keepsPausedFrames), guard_(std::make_unique<QObject>())
{
    if (QCoreApplication::instance())
        guard_->moveToThread(QCoreApplication::instance()->thread());
    desktop::StreamSettings settings;
    settings.size = size_;
    settings.fps = fps_;
    settings.showsCursor = options.showsCursor;
    settings.systemAudio = (options.sound & Sound::systemAudio) != 0;
    settings.microphone = (options.sound & Sound::microphone) != 0;
    settings.letThrough = std::move(options.letThrough);
    stream_ = desktop::openStream(options.target, settings);

    media::MovieSettings movie;
    movie.width = size_.width();
    movie.height = size_.height();
    movie.fps = fps_;
    movie.bitRate = RecordingPlan::bitRate(Size{double(size_.width()), double(size_.height())}, fps_);
    movie.failAfterBytes = options.failAfterBytes;
    movie.preset = options.preset;
    // Only the sources the stream really delivers get a track.
    if (stream_->hasSystemAudio()) {
        systemTrack_ = addSoundTrack(movie, 2);
        sound_ |= Sound::systemAudio;
    }
    if (stream_->hasMicrophone()) {
        microphoneTrack_ = addSoundTrack(movie, 1);
        sound_ |= Sound::microphone;
    }
    std::error_code ignored;
    std::filesystem::remove(url_, ignored);
    try {
        writer_ = std::make_unique<media::MovieWriter>(url_, movie);
    } catch (const media::MovieWriteError& error) {
        throw RecordingFailure::cannotWrite(error.what());
    }
}

ScreenRecorder::~ScreenRecorder()
{
    if (stream_)
        stream_->stop();
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    wake_.notify_all();
    if (encoder_.joinable())
        encoder_.join();
}

void ScreenRecorder::start()
{
    encoder_ = std::thread([this] { encode(); });
    desktop::FrameStream::Handlers handlers;
    handlers.frame = [this](const QImage& frame, std::int64_t time) { frameArrived(frame, time); };
    handlers.sound = [this](desktop::FrameStream::SoundSource source, const float* samples, int frames, int channels,
                         std::int64_t time) { soundArrived(source, samples, frames, channels, time); };
    handlers.stopped = [this](const std::string& reason) { streamStopped(reason); };
    stream_->start(std::move(handlers));
}

int ScreenRecorder::addSoundTrack(media::MovieSettings& movie, int channels)
{
    movie.audioChannels.push_back(channels);
    return static_cast<int>(movie.audioChannels.size()) - 1;
}

SoundSamples ScreenRecorder::shifted(SoundSamples sound, media::MediaTime gap)
{
    sound.at = sound.at - gap;
    return sound;
}

void ScreenRecorder::setPaused(bool paused)
{
    if (keepsPausedFrames_)
        return;
    std::lock_guard lock(mutex_);
    if (paused == paused_)
        return;
    paused_ = paused;
    const std::int64_t now = stream_->now();
    if (paused)
        pausedAt_ = now;
    else if (pausedAt_) {
        gap_ += now - *pausedAt_;
        pausedAt_.reset();
    }
}

void ScreenRecorder::frameArrived(const QImage& frame, std::int64_t time)
{
    {
        std::unique_lock lock(mutex_);
        if (stream_->waitsForConsumer())
            room_.wait(lock, [this] { return videoWaiting_ < encoderRoom || finishing_ || writerFailed_; });
        if (paused_ || ended_ || finishing_)
            return;
        const std::int64_t t = time - gap_;
        Item item;
        if (!started_) {
            started_ = true;
            firstTime_ = t;
            item.startsSession = true;
        }
        if (videoWaiting_ >= encoderRoom) {
            ++dropped_;
            return;
        }
        if (frames_ > 0 && t <= lastTime_)
            return; // time never stands still or runs backwards
        item.picture = frame; // shares the stream's buffer until encoded
        item.time = t;
        queue_.push_back(std::move(item));
        ++videoWaiting_;
        lastTime_ = t;
        ++frames_;
    }
    wake_.notify_one();
}

void ScreenRecorder::soundArrived(desktop::FrameStream::SoundSource source, const float* samples, int frames,
    int channels, std::int64_t time)
{
    const int track = source == desktop::FrameStream::SoundSource::systemAudio ? systemTrack_ : microphoneTrack_;
    {
        std::lock_guard lock(mutex_);
        if (track < 0 || paused_ || ended_ || finishing_ || !started_)
            return;
        SoundSamples sound{movieTime(time), channels,
            std::vector<float>(samples, samples + static_cast<std::ptrdiff_t>(frames) * channels)};
        sound = shifted(std::move(sound), movieTime(gap_));
        if (sound.at < movieTime(firstTime_))
            return;
        Item item;
        item.track = track;
        item.time = sound.at.in(static_cast<std::int32_t>(nanoseconds)).value;
        item.sampleFrames = sound.frames();
        item.samples = std::move(sound.samples);
        queue_.push_back(std::move(item));
    }
    wake_.notify_one();
}

void ScreenRecorder::streamStopped(const std::string& reason)
{
    endEarly(QString::fromStdString(reason));
}

void ScreenRecorder::endEarly(const QString& reason)
{
    {
        std::lock_guard lock(mutex_);
        if (ended_ || finishing_)
            return;
        ended_ = true;
        earlyReason_ = reason;
    }
    QMetaObject::invokeMethod(
        guard_.get(),
        [this] {
            if (onStoppedEarly_)
                onStoppedEarly_();
        },
        Qt::QueuedConnection);
}

void ScreenRecorder::encode()
{
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty() || finishing_; });
            if (queue_.empty())
                return;
            item = std::move(queue_.front());
            queue_.pop_front();
            if (writerFailed_) {
                if (item.track < 0)
                    --videoWaiting_;
                room_.notify_all();
                continue;
            }
        }
        try {
            if (item.startsSession)
                writer_->startSession(movieTime(item.time));
            if (item.track >= 0)
                writer_->appendAudio(item.track, item.samples.data(), item.sampleFrames, movieTime(item.time));
            else
                writer_->appendVideo(item.picture.constBits(), static_cast<int>(item.picture.bytesPerLine()),
                    movieTime(item.time));
        } catch (const std::exception& error) {
            {
                std::lock_guard lock(mutex_);
                writerFailed_ = true;
            }
            room_.notify_all();
            endEarly(QString::fromStdString(error.what()));
        }
        if (item.track < 0) {
            item.picture = QImage(); // the buffer goes back to the stream
            {
                std::lock_guard lock(mutex_);
                --videoWaiting_;
            }
            room_.notify_all();
        }
    }
}

std::optional<ScreenRecorder::Result> ScreenRecorder::stop(bool keep)
{
    stream_->stop();
    std::int64_t end = 0;
    bool started = false;
    bool early = false;
    {
        std::lock_guard lock(mutex_);
        const std::int64_t h = pausedAt_ ? *pausedAt_ : stream_->now();
        early = !earlyReason_.isEmpty();
        end = early ? lastTime_ + nanoseconds / fps_ : std::max(lastTime_, h - gap_);
        started = started_;
        ended_ = true;
        finishing_ = true;
    }
    wake_.notify_all();
    room_.notify_all();
    if (encoder_.joinable())
        encoder_.join();

    if (!keep || !started || writer_->framesWritten() == 0) {
        writer_->cancel();
        if (!keep)
            return std::nullopt;
        if (early)
            throw RecordingFailure::cannotWrite(earlyReason_.toStdString());
        throw RecordingFailure::nothingRecorded();
    }
    Result result{url_, double(end - firstTime_) / nanoseconds, earlyReason_};
    if (writerFailed_) {
        writer_->abandon(); // what reached the file plays up to its last key frame
        return result;
    }
    try {
        writer_->finish(movieTime(end));
    } catch (const media::MovieWriteError& error) {
        throw RecordingFailure::cannotWrite(error.what());
    }
    return result;
}

std::int64_t ScreenRecorder::frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

std::int64_t ScreenRecorder::dropped() const
{
    std::lock_guard lock(mutex_);
    return dropped_ + stream_->skipped();
}

} // namespace quillmere
