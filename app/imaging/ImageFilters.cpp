#include "app/imaging/ImageFilters.h"

#include "app/imaging/PictureMemory.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quillmere::ImageFilters {

namespace {

// A block of 8-bit samples, C interleaved channels per pixel: its own
// memory, or a view of a picture's rows (so whole pictures are not copied).
template <int C>
struct Plane {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // bytes from one row to the next
    std::uint8_t* data = nullptr;
    std::vector<std::uint8_t> owned;

    Plane() = default;
    Plane(int w, int h)
        : width(w), height(h), stride(static_cast<std::ptrdiff_t>(w) * C), owned(static_cast<std::size_t>(w) * h * C)
    {
        data = owned.data();
    }
    Plane(Plane&&) noexcept = default; // a moved vector keeps its buffer
    Plane& operator=(Plane&&) noexcept = default;
    Plane(const Plane&) = delete;
    Plane& operator=(const Plane&) = delete;

    static Plane of(std::uint8_t* bits, int w, int h, std::ptrdiff_t stride)
    {
        Plane view;
        view.width = w;
        view.height = h;
        view.stride = stride;
        view.data = bits;
        return view;
    }
    // A view of a premultiplied ARGB32 picture's pixels.
    static Plane of(QImage& image) { return of(image.bits(), image.width(), image.height(), image.bytesPerLine()); }
    // Read only: nothing is ever written through it.
    static Plane of(const QImage& image)
    {
        return of(const_cast<std::uint8_t*>(image.constBits()), image.width(), image.height(), image.bytesPerLine());
    }

    bool empty() const { return width <= 0 || height <= 0 || !data; }
    std::uint8_t* row(int y) { return data + y * stride; }
    const std::uint8_t* row(int y) const { return data + y * stride; }
};

// 1/n in 16-bit fixed point.
std::uint32_t reciprocal(int n)
{
    return static_cast<std::uint32_t>(std::lround(65536.0 / n));
}

// One pass of a box of width 2r + 1 along every row, edges clamped.
template <int C>
void boxRows(const Plane<C>& in, Plane<C>& out, int r)
{
    const int w = in.width;
    const std::uint32_t inv = reciprocal(2 * r + 1);
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t* src = in.row(y);
        std::uint8_t* dst = out.row(y);
        std::uint32_t sum[C];
        for (int c = 0; c < C; ++c) {
            sum[c] = static_cast<std::uint32_t>(r + 1) * src[c];
            for (int i = 1; i <= r; ++i)
                sum[c] += src[std::min(i, w - 1) * C + c];
        }
        for (int x = 0; x < w; ++x) {
            const int add = std::min(x + r + 1, w - 1) * C;
            const int sub = std::max(x - r, 0) * C;
            for (int c = 0; c < C; ++c) {
                dst[x * C + c] = static_cast<std::uint8_t>((sum[c] * inv + 32768) >> 16);
                sum[c] += src[add + c];
                sum[c] -= src[sub + c];
            }
        }
    }
}

// The same down every column, a row of running sums at a time (cache friendly).
template <int C>
void boxColumns(const Plane<C>& in, Plane<C>& out, int r)
{
    const int h = in.height;
    const std::size_t n = static_cast<std::size_t>(in.width) * C;
    const std::uint32_t inv = reciprocal(2 * r + 1);
    std::vector<std::uint32_t> sum(n);
    const std::uint8_t* first = in.row(0);
    for (std::size_t i = 0; i < n; ++i)
        sum[i] = static_cast<std::uint32_t>(r + 1) * first[i];
    for (int k = 1; k <= r; ++k) {
        const std::uint8_t* src = in.row(std::min(k, h - 1));
        for (std::size_t i = 0; i < n; ++i)
            sum[i] += src[i];
    }
    for (int y = 0; y < h; ++y) {
        std::uint8_t* dst = out.row(y);
        const std::uint8_t* add = in.row(std::min(y + r + 1, h - 1));
        const std::uint8_t* sub = in.row(std::max(y - r, 0));
        for (std::size_t i = 0; i < n; ++i) {
            dst[i] = static_cast<std::uint8_t>((sum[i] * inv + 32768) >> 16);
            sum[i] += add[i];
            sum[i] -= sub[i];
        }
    }
}

// A sampled Gaussian in 16-bit fixed point, taps -R…R summing to 65536.
std::vector<std::uint32_t> gaussianTaps(double sigma)
{
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> weights(2 * radius + 1);
    double total = 0;
    for (int k = -radius; k <= radius; ++k)
        total += weights[k + radius] = std::exp(-(k * k) / (2 * sigma * sigma));
    std::vector<std::uint32_t> taps(weights.size());
    std::uint32_t given = 0;
    for (std::size_t i = 0; i < taps.size(); ++i)
        given += taps[i] = static_cast<std::uint32_t>(std::lround(weights[i] / total * 65536));
    taps[radius] += 65536 - given; // whatever rounding lost goes to the centre
    return taps;
}

template <int C>
void gaussianRows(const Plane<C>& in, Plane<C>& out, const std::vector<std::uint32_t>& taps)
{
    const int w = in.width;
    const int radius = static_cast<int>(taps.size() / 2);
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t* src = in.row(y);
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < w; ++x) {
            std::uint32_t sum[C] = {};
            for (int k = -radius; k <= radius; ++k) {
                const std::uint8_t* p = src + std::clamp(x + k, 0, w - 1) * C;
                for (int c = 0; c < C; ++c)
                    sum[c] += taps[k + radius] * p[c];
            }
            for (int c = 0; c < C; ++c)
                dst[x * C + c] = static_cast<std::uint8_t>((sum[c] + 32768) >> 16);
        }
    }
}

template <int C>
void gaussianColumns(const Plane<C>& in, Plane<C>& out, const std::vector<std::uint32_t>& taps)
{
    const int h = in.height;
    const int radius = static_cast<int>(taps.size() / 2);
    const std::size_t n = static_cast<std::size_t>(in.width) * C;
    std::vector<std::uint32_t> sum(n);
    for (int y = 0; y < h; ++y) {
        std::fill(sum.begin(), sum.end(), 32768u);
        for (int k = -radius; k <= radius; ++k) {
            const std::uint8_t* src = in.row(std::clamp(y + k, 0, h - 1));
            const std::uint32_t t = taps[k + radius];
            for (std::size_t i = 0; i < n; ++i)
                sum[i] += t * src[i];
        }
        std::uint8_t* dst = out.row(y);
        for (std::size_t i = 0; i < n; ++i)
            dst[i] = static_cast<std::uint8_t>(sum[i] >> 16);
    }
}

// Radii of three boxes whose sequence approximates a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
    const int count = static_cast<int>(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < count) ? lower : upper) / 2;
    return radii;
}

// Below this, three boxes of small integer widths miss the sigma by more
// than a few per cent: a sampled kernel is used instead.
constexpr double kBoxFrom = 3;

template <int C>
void blurInPlace(Plane<C>& plane, double sigma)
{
    if (sigma < 0.3 || plane.width == 0 || plane.height == 0)
        return;
    Plane<C> scratch(plane.width, plane.height);
    if (sigma < kBoxFrom) {
        const auto taps = gaussianTaps(sigma);
        gaussianRows(plane, scratch, taps);
        gaussianColumns(scratch, plane, taps);
        return;
    }
    for (const int r : boxRadii(sigma)) {
        if (r == 0)
            continue;
        boxRows(plane, scratch, r);
        boxColumns(scratch, plane, r);
    }
}

constexpr int kReduction = 4;
constexpr double kReduceFrom = 8;

// Each 4 × 4 block averaged into one sample; partial blocks at the right and
// bottom average what they have.
template <int C>
Plane<C> reduced(const Plane<C>& in)
{
    Plane<C> out((in.width + kReduction - 1) / kReduction, (in.height + kReduction - 1) / kReduction);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(out.width) * C);
    for (int by = 0; by < out.height; ++by) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = by * kReduction;
        const int y1 = std::min(y0 + kReduction, in.height);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* src = in.row(y);
            for (int x = 0; x < in.width; ++x)
                for (int c = 0; c < C; ++c)
                    sums[(x / kReduction) * C + c] += src[x * C + c];
        }
        std::uint8_t* dst = out.row(by);
        for (int bx = 0; bx < out.width; ++bx) {
            const int count = (std::min(bx * kReduction + kReduction, in.width) - bx * kReduction) * (y1 - y0);
            for (int c = 0; c < C; ++c)
                dst[bx * C + c] = static_cast<std::uint8_t>((sums[bx * C + c] + count / 2) / count);
        }
    }
    return out;
}

// Back to full size by bilinear interpolation between block centres; `out`
// receives the full-size pixels from (x0, y0) on.
template <int C>
void enlargeInto(const Plane<C>& small, Plane<C>& out, int x0 = 0, int y0 = 0)
{
    struct Tap {
        int i0, i1;
        std::uint32_t f; // weight of i1, 8-bit
    };
    const auto taps = [](int from, int length, int smallLength) {
        std::vector<Tap> list(length);
        for (int i = 0; i < length; ++i) {
            const double s = (from + i + 0.5) / kReduction - 0.5;
            const double clamped = std::clamp(s, 0.0, static_cast<double>(smallLength - 1));
            const int i0 = static_cast<int>(std::floor(clamped));
            const int i1 = std::min(i0 + 1, smallLength - 1);
            list[i] = {i0, i1, static_cast<std::uint32_t>(std::lround((clamped - i0) * 256))};
        }
        return list;
    };
    const auto xs = taps(x0, out.width, small.width);
    const auto ys = taps(y0, out.height, small.height);
    std::vector<std::uint32_t> line(static_cast<std::size_t>(small.width) * C);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* a = small.row(ys[y].i0);
        const std::uint8_t* b = small.row(ys[y].i1);
        const std::uint32_t fy = ys[y].f;
        for (std::size_t i = 0; i < line.size(); ++i)
            line[i] = a[i] * (256 - fy) + b[i] * fy; // 16-bit fraction of 255
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            const Tap& t = xs[x];
            for (int c = 0; c < C; ++c) {
                const std::uint32_t v = line[t.i0 * C + c] * (256 - t.f) + line[t.i1 * C + c] * t.f;
                dst[x * C + c] = static_cast<std::uint8_t>((v + 32768) >> 16);
            }
        }
    }
}

struct Part {
    int x, y, width, height;
};

// The sigma at a quarter size that gives `sigma` at full size: averaging
// blocks of 4 adds a variance of (4² − 1) / 12 and the bilinear enlargement
// about 4² / 6 (full-size pixels²); the small blur makes up the rest.
double reducedSigma(double sigma)
{
    constexpr double kAdded = (kReduction * kReduction - 1) / 12.0 + kReduction * kReduction / 6.0;
    return std::sqrt(std::max(sigma * sigma - kAdded, 1.0)) / kReduction;
}

// The part of the blurred plane; the rest is not computed where that saves work.
template <int C>
Plane<C> gaussianPart(Plane<C>& plane, double sigma, Part part)
{
    Plane<C> out(part.width, part.height);
    if (sigma < kReduceFrom || plane.width < 2 * kReduction || plane.height < 2 * kReduction) {
        blurInPlace(plane, sigma);
        for (int y = 0; y < part.height; ++y)
            std::memcpy(out.row(y), plane.row(part.y + y) + static_cast<std::size_t>(part.x) * C,
                        static_cast<std::size_t>(part.width) * C);
        return out;
    }
    Plane<C> small = reduced(plane);
    blurInPlace(small, reducedSigma(sigma));
    enlargeInto(small, out, part.x, part.y);
    return out;
}

// The whole plane blurred in place.
template <int C>
void gaussian(Plane<C>& plane, double sigma)
{
    if (sigma < kReduceFrom || plane.width < 2 * kReduction || plane.height < 2 * kReduction) {
        blurInPlace(plane, sigma);
        return;
    }
    Plane<C> small = reduced(plane);
    blurInPlace(small, reducedSigma(sigma));
    enlargeInto(small, plane);
}

QImage premultiplied(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage blurred(const QImage& image, double sigma)
{
    if (image.isNull())
        return {};
    const QImage source = premultiplied(image);
    if (!(sigma >= 0.3))
        return source.copy();
    QImage out = newPicture(source.size());
    if (out.isNull())
        return out;
    Plane<4> target = Plane<4>::of(out);
    if (sigma >= kReduceFrom && source.width() >= 2 * kReduction && source.height() >= 2 * kReduction) {
        // Straight from the picture to a quarter size and back into the result.
        Plane<4> small = reduced(Plane<4>::of(source));
        blurInPlace(small, reducedSigma(sigma));
        enlargeInto(small, target);
        return out;
    }
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(out.scanLine(y), source.constScanLine(y), static_cast<std::size_t>(source.width()) * 4);
    blurInPlace(target, sigma);
    return out;
}

int shadowReach(double blur)
{
    if (!(blur > 0))
        return 0;
    return static_cast<int>(std::ceil(3 * blur / 2)) + 1;
}

Shadow shadow(const QImage& shape, double blur, const QColor& color)
{
    const int reach = shadowReach(blur);
    return shadow(shape, blur, color, QRect(-reach, -reach, shape.width() + 2 * reach, shape.height() + 2 * reach));
}

Shadow shadow(const QImage& shape, double blur, const QColor& color, const QRect& area)
{
    if (shape.isNull())
        return {};
    const QImage source = premultiplied(shape);
    const int reach = shadowReach(blur);
    const QRect whole(-reach, -reach, source.width() + 2 * reach, source.height() + 2 * reach);
    const QRect wanted = area & whole;
    if (wanted.isEmpty())
        return {};
    Plane<1> alpha(whole.width(), whole.height());
    for (int y = 0; y < source.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::uint8_t* dst = alpha.row(y + reach) + reach;
        for (int x = 0; x < source.width(); ++x)
            dst[x] = static_cast<std::uint8_t>(qAlpha(src[x]));
    }
    const Part part{wanted.x() + reach, wanted.y() + reach, wanted.width(), wanted.height()};
    const Plane<1> blurred = blur > 0 ? gaussianPart(alpha, blur / 2, part) : [&] {
        Plane<1> copy(part.width, part.height);
        for (int y = 0; y < part.height; ++y)
            std::memcpy(copy.row(y), alpha.row(part.y + y) + part.x, static_cast<std::size_t>(part.width));
        return copy;
    }();

    QImage out = tinted(blurred.data, QSize(blurred.width, blurred.height), blurred.stride, color);
    if (out.isNull())
        return {};
    return {out, wanted.topLeft()};
}

QImage tinted(const unsigned char* coverage, QSize size, qsizetype stride, const QColor& color)
{
    QImage out = newPicture(size);
    if (out.isNull())
        return out;
    const QRgb tint = color.rgba();
    const std::uint32_t r = qRed(tint), g = qGreen(tint), b = qBlue(tint), a = qAlpha(tint);
    for (int y = 0; y < size.height(); ++y) {
        const unsigned char* src = coverage + y * stride;
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const std::uint32_t k = (src[x] * a + 127) / 255; // coverage × colour alpha
            dst[x] = qRgba(static_cast<int>((r * k + 127) / 255), static_cast<int>((g * k + 127) / 255),
                           static_cast<int>((b * k + 127) / 255), static_cast<int>(k));
        }
    }
    return out;
}

void drawShadow(QPainter& painter, const QImage& shape, QPointF at, double blur, const QColor& color, QPointF offset)
{
    const Shadow s = shadow(shape, blur, color);
    if (s.image.isNull())
        return;
    painter.drawImage(at + QPointF(s.origin) + offset, s.image);
}

QImage saturated(const QImage& image, double amount)
{
    if (image.isNull())
        return {};
    const QImage source = premultiplied(image);
    QImage out = newPicture(source.size());
    if (out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(y), source.constScanLine(y), static_cast<std::size_t>(out.width()) * 4);
    if (amount == 1)
        return out;
    // Fixed point (1/4096) for speed; premultiplied values stay within alpha.
    const int k = static_cast<int>(std::lround(amount * 4096));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int alpha = qAlpha(p);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            const int luma = (871 * r + 2929 * g + 296 * b + 2048) >> 12; // 0.2126, 0.7152, 0.0722
            const auto channel = [&](int c) { return std::clamp(luma + (((c - luma) * k + 2048) >> 12), 0, alpha); };
            line[x] = qRgba(channel(r), channel(g), channel(b), alpha);
        }
    }
    return out;
}

} // namespace quillmere::ImageFilters
