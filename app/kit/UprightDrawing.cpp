#include "app/kit/UprightDrawing.h"

#include <QImage>
#include <QSemaphore>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quillmere::effects {

namespace {

// Premultiplied ARGB arithmetic, two channels at a time.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t t) // t of 256
{
    const std::uint32_t it = 256 - t;
    const std::uint32_t rb = (((a & 0xff00ff) * it + (b & 0xff00ff) * t) >> 8) & 0xff00ff;
    const std::uint32_t ag = (((a >> 8) & 0xff00ff) * it + ((b >> 8) & 0xff00ff) * t) & 0xff00ff00;
    return rb | ag;
}

inline std::uint32_t scaled(std::uint32_t x, std::uint32_t a) // a of 255
{
    std::uint32_t rb = (x & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t ag = ((x >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return rb | ag;
}

} // namespace

bool keepsVerticalsUpright(const QTransform& t)
{
    const double size = std::abs(t.m11()) + std::abs(t.m22()) + std::abs(t.m12());
    return std::abs(t.m21()) <= 1e-9 * size && std::abs(t.m23()) <= 1e-12 && std::abs(t.m22()) > 1e-9 * size;
}

QRect drawnArea(const QImage& picture)
{
    const QImage image = picture.format() == QImage::Format_ARGB32_Premultiplied
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int W = image.width();
    int top = image.height(), bottom = -1, left = W, right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        int first = 0;
        while (first < W && !(line[first] >> 24))
            ++first;
        if (first == W)
            continue;
        int last = W - 1;
        while (!(line[last] >> 24))
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool drawUpright(QImage& target, const QRectF& rect, const QImage& picture, const QTransform& transform, double opacity,
                 const QRect& drawn)
{
    if (picture.isNull() || rect.isEmpty() || target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QImage image = picture.format() == QImage::Format_ARGB32_Premultiplied
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int W = image.width(), H = image.height();
    // The drawn pixels and one more round them, for the blend at the edges.
    const QRect area = (drawn.isEmpty() ? QRect(0, 0, W, H) : drawn.adjusted(-1, -1, 1, 1)) & QRect(0, 0, W, H);
    if (area.isEmpty())
        return true;
    const double ratio = target.devicePixelRatio();
    // Picture pixels to target pixels.
    const QTransform m = QTransform::fromScale(rect.width() / W, rect.height() / H)
                         * QTransform::fromTranslate(rect.left(), rect.top()) * transform
                         * QTransform::fromScale(ratio, ratio);
    if (!keepsVerticalsUpright(m))
        return false;
    // Both side edges in front of the eye.
    if (!(m.m33() > 1e-6) || !(m.m13() * W + m.m33() > 1e-6))
        return false;
    const std::uint32_t alpha = std::uint32_t(std::clamp(qRound(opacity * 255), 0, 255));
    if (alpha == 0)
        return true;

    const QRectF reach = m.mapRect(QRectF(area));
    const int x0 = std::max(0, int(std::floor(reach.left())) - 1);
    const int x1 = std::min(target.width(), int(std::ceil(reach.right())) + 1);
    const int targetHeight = target.height();
    if (x0 >= x1 || reach.bottom() < -1 || reach.top() > targetHeight + 1)
        return true;

    const auto* source = reinterpret_cast<const std::uint32_t*>(image.constBits());
    const qsizetype sourceStride = image.bytesPerLine() / 4;
    auto* bits = reinterpret_cast<std::uint32_t*>(target.bits());
    const qsizetype stride = target.bytesPerLine() / 4;

    // x' = (m11 x + m31) / w and w = m13 x + m33 hold along a whole column;
    // y' = (m12 x + m22 y + m32) / w is then linear in y.
    const auto drawColumns = [&](int from, int to) {
        for (int X = from; X < to; ++X) {
            const double xc = X + 0.5;
            const double denominator = m.m11() - xc * m.m13();
            if (std::abs(denominator) < 1e-12)
                continue;
            const double x = (xc * m.m33() - m.m31()) / denominator;
            const double w = m.m13() * x + m.m33();
            const double u = x - 0.5;
            if (!(u > -1 && u < W && w > 0))
                continue;
            int left = int(std::floor(u));
            std::uint32_t across = std::uint32_t(std::lround((u - left) * 256));
            if (across == 256) {
                ++left;
                across = 0;
            }
            const double step = w / m.m22();
            const double top = -(m.m12() * x + m.m32()) / m.m22() - 0.5;
            if (left + 1 < area.left() || left > area.right())
                continue;
            const int rowFirst = area.top(), rowEnd = area.bottom() + 1;
            // v = top + step * (Y + 0.5) within (rowFirst - 1, rowEnd).
            double yFrom = (rowFirst - 1 - top) / step - 0.5, yTo = (rowEnd - top) / step - 0.5;
            if (yFrom > yTo)
                std::swap(yFrom, yTo);
            const int Y0 = std::max(0, int(std::floor(yFrom)));
            const int Y1 = std::min(targetHeight, int(std::ceil(yTo)) + 1);
            if (Y0 >= Y1)
                continue;
            const bool inside = left >= 0 && left + 1 < W;
            // Rows in 16.16 fixed point from here.
            std::int64_t v = std::llround((top + step * (Y0 + 0.5)) * 65536);
            const std::int64_t dv = std::llround(step * 65536);
            const std::int64_t lowest = std::int64_t(rowFirst - 1) * 65536, highest = std::int64_t(rowEnd) * 65536;
            std::uint32_t* out = bits + Y0 * stride + X;
            for (int Y = Y0; Y < Y1; ++Y, v += dv, out += stride) {
                if (v <= lowest || v >= highest)
                    continue;
                const int row = int(v >> 16);
                const std::uint32_t down = std::uint32_t(v >> 8) & 0xff;
                std::uint32_t a, b, c, d;
                if (inside && row >= 0 && row + 1 < H) {
                    const std::uint32_t* p = source + row * sourceStride + left;
                    a = p[0];
                    b = p[1];
                    c = p[sourceStride];
                    d = p[sourceStride + 1];
                } else {
                    const auto at = [&](int cx, int cy) -> std::uint32_t {
                        return cx >= 0 && cx < W && cy >= 0 && cy < H ? source[cy * sourceStride + cx] : 0;
                    };
                    a = at(left, row);
                    b = at(left + 1, row);
                    c = at(left, row + 1);
                    d = at(left + 1, row + 1);
                }
                if ((a | b | c | d) == 0)
                    continue;
                std::uint32_t s = mix(mix(a, b, across), mix(c, d, across), down);
                if (alpha != 255)
                    s = scaled(s, alpha);
                const std::uint32_t sa = s >> 24;
                *out = sa == 255 ? s : s + scaled(*out, 255 - sa);
            }
        }
    };

    // Columns are independent: a few pieces go to the pool's free threads,
    // the rest is drawn here.
    constexpr int pieceColumns = 128;
    const int pieces = std::clamp((x1 - x0) / pieceColumns, 1, 4);
    QSemaphore done;
    int started = 0;
    const int width = x1 - x0;
    for (int i = 1; i < pieces; ++i) {
        const int from = x0 + width * i / pieces, to = x0 + width * (i + 1) / pieces;
        if (QThreadPool::globalInstance()->tryStart([&, from, to] {
                drawColumns(from, to);
                done.release();
            }))
            ++started;
        else
            drawColumns(from, to);
    }
    drawColumns(x0, x0 + width / pieces);
    done.acquire(started);
    return true;
}

} // namespace quillmere::effects
