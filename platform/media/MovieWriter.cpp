#include "platform/media/LibavLog.h"
#include "platform/media/MovieWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillmere::media {
namespace {

constexpr AVRational videoBase{1, 90000};

std::string avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

[[noreturn]] void fail(const std::string& what)
{
    throw MovieWriteError(what);
}

struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FifoFree {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// The file as libavformat sees it: our own descriptor, so that it is made
// exclusively and a refusal can be simulated.
struct Output {
    int fd = -1;
    std::int64_t written = 0;
    std::optional<std::int64_t> limit;
    std::string error;

    static int write(void* opaque, std::uint8_t* data, int size)
    {
        auto* self = static_cast<Output*>(opaque);
        int done = 0;
        while (done < size) {
            std::int64_t room = size - done;
            if (self->limit)
                room = std::min<std::int64_t>(room, *self->limit - self->written);
            if (room <= 0) {
                self->error = std::strerror(ENOSPC);
                return AVERROR(ENOSPC);
            }
            const ssize_t n = ::write(self->fd, data + done, static_cast<size_t>(room));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                self->error = std::strerror(errno);
                return AVERROR(errno);
            }
            done += static_cast<int>(n);
            self->written += n;
        }
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* self = static_cast<Output*>(opaque);
        if (whence == AVSEEK_SIZE)
            return -1;
        const off_t at = ::lseek(self->fd, offset, whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : at;
    }
};

struct AudioTrack {
    CodecPtr codec;
    AVStream* stream = nullptr;
    std::unique_ptr<AVAudioFifo, FifoFree> fifo;
    int channels = 0;
    std::int64_t nextPts = 0; // in samples from the movie's start
    bool begun = false;
};

} // namespace

struct MovieWriter::State {
    std::filesystem::path path;
    MovieSettings settings;
    Output output;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    CodecPtr video;
    AVStream* videoStream = nullptr;
    std::unique_ptr<SwsContext, SwsFree> scaler;
    FramePtr frame;
    PacketPtr packet;
    PacketPtr held; // the newest video packet, kept until its duration is known
    bool holding = false;
    std::vector<AudioTrack> audio;
    std::optional<MediaTime> start;
    std::optional<std::int64_t> lastPts;
    std::int64_t frames = 0;
    bool closed = false;
    bool created = false;

    ~State() { release(); }

    void release()
    {
        if (format) {
            if (io) {
                avio_flush(io);
                av_freep(&io->buffer);
                avio_context_free(&io);
            }
            avformat_free_context(format);
            format = nullptr;
        }
        if (output.fd >= 0) {
            ::close(output.fd);
            output.fd = -1;
        }
    }

    std::string reason(int code) const { return output.error.empty() ? avText(code) : output.error; }

    void writePacket(AVPacket* p, AVCodecContext* codec, AVStream* stream)
    {
        av_packet_rescale_ts(p, codec->time_base, stream->time_base);
        p->stream_index = stream->index;
        const int rc = av_interleaved_write_frame(format, p);
        if (rc < 0)
            fail(reason(rc));
    }

    // Video packets leave one behind: its duration is the gap to the next.
    void drainVideo(std::optional<std::int64_t> endPts)
    {
        for (;;) {
            const int rc = avcodec_receive_packet(video.get(), packet.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                break;
            if (rc < 0)
                fail(avText(rc));
            if (holding) {
                held->duration = std::max<std::int64_t>(1, packet->pts - held->pts);
                writePacket(held.get(), video.get(), videoStream);
            }
            av_packet_move_ref(held.get(), packet.get());
            holding = true;
        }
        if (endPts && holding) {
            held->duration = std::max<std::int64_t>(1, *endPts - held->pts);
            writePacket(held.get(), video.get(), videoStream);
            holding = false;
        }
    }

    void encodeAudio(AudioTrack& track, bool flush)
    {
        const int frameSize = track.codec->frame_size;
        while (av_audio_fifo_size(track.fifo.get()) >= frameSize
            || (flush && av_audio_fifo_size(track.fifo.get()) > 0)) {
            const int count = std::min(frameSize, av_audio_fifo_size(track.fifo.get()));
            FramePtr f(av_frame_alloc());
            f->nb_samples = count;
            f->format = track.codec->sample_fmt;
            f->sample_rate = sampleRate;
            av_channel_layout_copy(&f->ch_layout, &track.codec->ch_layout);
            if (av_frame_get_buffer(f.get(), 0) < 0)
                fail("out of memory");
            av_audio_fifo_read(track.fifo.get(), reinterpret_cast<void**>(f->data), count);
            f->pts = track.nextPts;
            track.nextPts += count;
            sendAudio(track, f.get());
        }
        if (flush)
            sendAudio(track, nullptr);
    }

    void sendAudio(AudioTrack& track, AVFrame* f)
    {
        int rc = avcodec_send_frame(track.codec.get(), f);
        if (rc < 0 && rc != AVERROR_EOF)
            fail(avText(rc));
        for (;;) {
            rc = avcodec_receive_packet(track.codec.get(), packet.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return;
            if (rc < 0)
                fail(avText(rc));
            writePacket(packet.get(), track.codec.get(), track.stream);
        }
    }
};

MovieWriter::MovieWriter(const std::filesystem::path& path, const MovieSettings& settings)
    : state_(std::make_unique<State>())
{
    quietLibraries();
    State& s = *state_;
    s.path = path;
    s.settings = settings;
    if (settings.width < 2 || settings.height < 2 || settings.width % 2 || settings.height % 2)
        fail("the movie size is not even");
    const int fps = std::max(1, settings.fps);

    s.output.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (s.output.fd < 0)
        fail(std::strerror(errno));
    s.created = true;
    s.output.limit = settings.failAfterBytes;

    try {
        const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
        if (!h264)
            fail("no H.264 encoder");
        if (avformat_alloc_output_context2(&s.format, nullptr, "mp4", nullptr) < 0 || !s.format)
            fail("the movie format was refused");
        constexpr int bufferSize = 1 << 16;
        auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
        s.io = avio_alloc_context(buffer, bufferSize, 1, &s.output, nullptr, &Output::write, &Output::seek);
        if (!s.io) {
            av_free(buffer);
            fail("out of memory");
        }
        s.format->pb = s.io;
        s.format->flags |= AVFMT_FLAG_CUSTOM_IO;

        s.video.reset(avcodec_alloc_context3(h264));
        AVCodecContext& v = *s.video;
        v.width = settings.width;
        v.height = settings.height;
        v.time_base = videoBase;
        v.framerate = {fps, 1};
        v.pix_fmt = AV_PIX_FMT_YUV420P;
        v.bit_rate = settings.bitRate;
        v.gop_size = 2 * fps;
        v.max_b_frames = 0; // packets in display order, so each one's duration is known
        v.color_primaries = AVCOL_PRI_BT709;
        v.color_trc = AVCOL_TRC_BT709;
        v.colorspace = AVCOL_SPC_BT709;
        v.color_range = AVCOL_RANGE_MPEG;
        if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
            v.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(v.priv_data, "preset", settings.preset.c_str(), 0);
        av_opt_set(v.priv_data, "profile", "high", 0);
        if (const int rc = avcodec_open2(&v, h264, nullptr); rc < 0)
            fail("the video encoder refused its settings: " + avText(rc));
        s.videoStream = avformat_new_stream(s.format, nullptr);
        if (!s.videoStream)
            fail("the movie format was refused");
        avcodec_parameters_from_context(s.videoStream->codecpar, &v);
        s.videoStream->time_base = videoBase;

        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        for (const int channels : settings.audioChannels) {
            if (!aac || channels < 1)
                continue; // a track that cannot be made is left out
            AudioTrack track;
            track.channels = channels;
            track.codec.reset(avcodec_alloc_context3(aac));
            AVCodecContext& a = *track.codec;
            a.sample_fmt = AV_SAMPLE_FMT_FLTP;
            a.sample_rate = sampleRate;
            av_channel_layout_default(&a.ch_layout, channels);
            a.bit_rate = channels == 1 ? 96000 : 160000;
            a.time_base = {1, sampleRate};
            if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
                a.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (avcodec_open2(&a, aac, nullptr) < 0)
                continue;
            track.stream = avformat_new_stream(s.format, nullptr);
            if (!track.stream)
                continue;
            avcodec_parameters_from_context(track.stream->codecpar, &a);
            track.stream->time_base = a.time_base;
            track.fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels, a.frame_size * 4));
            s.audio.push_back(std::move(track));
        }

        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
        const int rc = avformat_write_header(s.format, &options);
        av_dict_free(&options);
        if (rc < 0)
            fail(s.reason(rc));

        // swscale's default matrix is BT.601; the tags say BT.709.
        s.scaler.reset(sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width,
            settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!s.scaler)
            fail("the colour converter could not be made");
        sws_setColorspaceDetails(s.scaler.get(), sws_getCoefficients(SWS_CS_ITU709), 1,
            sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
        s.frame.reset(av_frame_alloc());
        s.frame->format = AV_PIX_FMT_YUV420P;
        s.frame->width = settings.width;
        s.frame->height = settings.height;
        if (av_frame_get_buffer(s.frame.get(), 0) < 0)
            fail("out of memory");
        s.packet.reset(av_packet_alloc());
        s.held.reset(av_packet_alloc());
    } catch (...) {
        cancel();
        throw;
    }
}

MovieWriter::~MovieWriter()
{
    if (state_ && !state_->closed)
        cancel();
}

void MovieWriter::startSession(MediaTime at)
{
    if (!state_->start)
        state_->start = at;
}

bool MovieWriter::sessionStarted() const
{
    return state_->start.has_value();
}

void MovieWriter::appendVideo(const std::uint8_t* bgra, int bytesPerRow, MediaTime at)
{
    State& s = *state_;
    if (s.closed || !s.start || at < *s.start)
        return;
    const std::int64_t pts = (at - *s.start).in(videoBase.den).value;
    if (s.lastPts && pts <= *s.lastPts)
        return; // time never stands still or runs backwards
    if (av_frame_make_writable(s.frame.get()) < 0)
        fail("out of memory");
    const std::uint8_t* planes[1] = {bgra};
    const int strides[1] = {bytesPerRow};
    sws_scale(s.scaler.get(), planes, strides, 0, s.settings.height, s.frame->data, s.frame->linesize);
    s.frame->pts = pts;
    const int rc = avcodec_send_frame(s.video.get(), s.frame.get());
    if (rc < 0)
        fail(avText(rc));
    s.lastPts = pts;
    ++s.frames;
    s.drainVideo(std::nullopt);
}

void MovieWriter::appendAudio(int track, const float* samples, int frameCount, MediaTime at)
{
    State& s = *state_;
    if (s.closed || !s.start || track < 0 || track >= static_cast<int>(s.audio.size()) || frameCount <= 0)
        return;
    AudioTrack& t = s.audio[static_cast<std::size_t>(track)];
    std::int64_t skip = 0;
    if (!t.begun) {
        const std::int64_t first = (at - *s.start).in(sampleRate).value;
        if (first + frameCount <= 0)
            return; // sound from before the first frame
        skip = std::max<std::int64_t>(0, -first);
        t.nextPts = std::max<std::int64_t>(0, first);
        t.begun = true;
    }
    const int count = frameCount - static_cast<int>(skip);
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(t.channels), std::vector<float>(static_cast<std::size_t>(count)));
    std::vector<void*> pointers;
    for (int c = 0; c < t.channels; ++c) {
        for (int i = 0; i < count; ++i)
            planes[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] = samples[(skip + i) * t.channels + c];
        pointers.push_back(planes[static_cast<std::size_t>(c)].data());
    }
    if (av_audio_fifo_write(t.fifo.get(), pointers.data(), count) < count)
        fail("out of memory");
    s.encodeAudio(t, false);
}

void MovieWriter::finish(MediaTime end)
{
    State& s = *state_;
    if (s.closed)
        return;
    try {
        if (!s.start || s.frames == 0)
            fail("no frame was written");
        const std::int64_t endPts = std::max((end - *s.start).in(videoBase.den).value, *s.lastPts + 1);
        int rc = avcodec_send_frame(s.video.get(), nullptr);
        if (rc < 0)
            fail(avText(rc));
        s.drainVideo(endPts);
        for (AudioTrack& t : s.audio)
            if (t.begun)
                s.encodeAudio(t, true);
        rc = av_write_trailer(s.format);
        if (rc < 0)
            fail(s.reason(rc));
        avio_flush(s.io);
        if (s.io->error < 0)
            fail(s.reason(s.io->error));
        s.closed = true;
        s.release();
    } catch (...) {
        s.closed = true;
        s.release();
        throw;
    }
}

void MovieWriter::cancel()
{
    State& s = *state_;
    s.closed = true;
    s.output.limit = 0; // nothing more reaches the file
    s.release();
    if (!s.created)
        return; // never remove a file someone else made
    std::error_code ignored;
    std::filesystem::remove(s.path, ignored);
}

void MovieWriter::abandon()
{
    State& s = *state_;
    s.closed = true;
    s.release();
}

std::int64_t MovieWriter::framesWritten() const
{
    return state_->frames;
}

const std::filesystem::path& MovieWriter::path() const
{
    return state_->path;
}

} // namespace quillmere::media
