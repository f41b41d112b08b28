#include "platform/media/LibavLog.h"
#include "platform/media/MovieReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace quillmere::media {
namespace {

constexpr double tolerance = 1.0 / 60;
// Past this much ahead a seek is cheaper than decoding on (a key frame
// comes at least every two seconds).
constexpr double seekAhead = 2.0;
constexpr int bufferAlignment = 64;

} // namespace

struct MovieReader::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int streamIndex = -1;
    AVRational timeBase{1, 1};
    AVFrame* shown = nullptr;   // the newest frame at or before the last asked time
    AVFrame* pending = nullptr; // a decoded frame later than the last asked time
    AVPacket* packet = nullptr;
    bool haveShown = false;
    bool havePending = false;
    bool ended = false;
    double shownTime = -1;
    double pendingTime = -1;
    SwsContext* scaler = nullptr;

    ~State()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&pending);
        av_frame_free(&shown);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    double seconds(const AVFrame* f) const
    {
        const std::int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        const std::int64_t start = format->streams[streamIndex]->start_time;
        return (pts - (start != AV_NOPTS_VALUE ? start : 0)) * av_q2d(timeBase);
    }

    // The next frame in decoding order into `pending`; false at the end.
    bool decodeNext()
    {
        for (;;) {
            const int rc = avcodec_receive_frame(codec, pending);
            if (rc == 0) {
                pendingTime = seconds(pending);
                havePending = true;
                return true;
            }
            if (rc == AVERROR_EOF || ended)
                return false;
            if (rc != AVERROR(EAGAIN))
                return false;
            const int read = av_read_frame(format, packet);
            if (read < 0) {
                avcodec_send_packet(codec, nullptr);
                ended = true;
                continue;
            }
            if (packet->stream_index == streamIndex)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
    }

    void seek(double t)
    {
        const std::int64_t start = format->streams[streamIndex]->start_time;
        const std::int64_t target = static_cast<std::int64_t>(t / av_q2d(timeBase)) + (start != AV_NOPTS_VALUE ? start : 0);
        av_seek_frame(format, streamIndex, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec);
        haveShown = havePending = ended = false;
        shownTime = pendingTime = -1;
    }

    void promote()
    {
        std::swap(shown, pending);
        shownTime = pendingTime;
        haveShown = true;
        havePending = false;
    }
};

MovieReader::MovieReader(const std::filesystem::path& path)
    : state_(std::make_unique<State>())
{
    quietLibraries();
    State& s = *state_;
    if (avformat_open_input(&s.format, path.c_str(), nullptr, nullptr) < 0)
        throw MovieReadError("the movie could not be opened");
    if (avformat_find_stream_info(s.format, nullptr) < 0)
        throw MovieReadError("the movie could not be read");
    const AVCodec* decoder = nullptr;
    s.streamIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.streamIndex < 0 || !decoder) {
        s.streamIndex = -1;
        return;
    }
    AVStream* stream = s.format->streams[s.streamIndex];
    s.timeBase = stream->time_base;
    s.codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(s.codec, stream->codecpar);
    if (avcodec_open2(s.codec, decoder, nullptr) < 0)
        throw MovieReadError("the movie's video could not be decoded");
    s.shown = av_frame_alloc();
    s.pending = av_frame_alloc();
    s.packet = av_packet_alloc();
}

MovieReader::~MovieReader() = default;

double MovieReader::duration() const
{
    const State& s = *state_;
    if (s.format->duration != AV_NOPTS_VALUE && s.format->duration > 0)
        return static_cast<double>(s.format->duration) / AV_TIME_BASE;
    if (s.streamIndex >= 0) {
        const AVStream* stream = s.format->streams[s.streamIndex];
        if (stream->duration != AV_NOPTS_VALUE)
            return stream->duration * av_q2d(stream->time_base);
    }
    return 0;
}

bool MovieReader::hasVideo() const
{
    return state_->streamIndex >= 0;
}

int MovieReader::soundTracks() const
{
    int tracks = 0;
    for (unsigned i = 0; i < state_->format->nb_streams; ++i)
        if (state_->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++tracks;
    return tracks;
}

int MovieReader::width() const
{
    return hasVideo() ? state_->codec->width : 0;
}

int MovieReader::height() const
{
    return hasVideo() ? state_->codec->height : 0;
}

std::optional<Bitmap> MovieReader::frameAt(double seconds, int maxWidth, int maxHeight)
{
    State& s = *state_;
    if (!hasVideo())
        return std::nullopt;
    const bool behind = s.haveShown && seconds + tolerance < s.shownTime;
    const bool farAhead = s.haveShown && seconds - s.shownTime > seekAhead;
    if (behind || farAhead)
        s.seek(seconds);
    // Decode forward until the next frame would start after the wanted time.
    for (;;) {
        if (!s.havePending && !s.decodeNext())
            break;
        if (s.pendingTime > seconds + tolerance)
            break;
        s.promote();
    }
    if (!s.haveShown)
        return std::nullopt;

    const int w = s.shown->width;
    const int h = s.shown->height;
    const double fit = std::min({1.0, static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h});
    const int outW = std::max(1, static_cast<int>(std::lround(w * fit)));
    const int outH = std::max(1, static_cast<int>(std::lround(h * fit)));
    s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.shown->format), outW, outH,
        AV_PIX_FMT_RGBA, SWS_AREA, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return std::nullopt;
    const bool bt709 = s.shown->colorspace == AVCOL_SPC_BT709;
    const int* matrix = sws_getCoefficients(bt709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    sws_setColorspaceDetails(s.scaler, matrix, s.shown->color_range == AVCOL_RANGE_JPEG ? 1 : 0, matrix, 1, 0,
        1 << 16, 1 << 16);
    // The scaler's vector code writes whole blocks past a row's end: it gets
    // an aligned, padded buffer of its own and the rows are copied out.
    const int stride = FFALIGN(outW * 4, bufferAlignment);
    const std::unique_ptr<std::uint8_t, void (*)(void*)> scaled(
        static_cast<std::uint8_t*>(av_malloc(static_cast<std::size_t>(stride) * (outH + 1))), av_free);
    if (!scaled)
        return std::nullopt;
    std::uint8_t* planes[1] = {scaled.get()};
    const int strides[1] = {stride};
    sws_scale(s.scaler, s.shown->data, s.shown->linesize, 0, h, planes, strides);
    Bitmap out(outW, outH);
    for (int y = 0; y < outH; ++y)
        std::memcpy(out.row(y), scaled.get() + static_cast<std::size_t>(stride) * y, out.rowBytes());
    return out;
}

} // namespace quillmere::media
