#include "app/imaging/TextLines.h"

#include "app/imaging/MarkText.h"
#include "core/capture/TextPatch.h"

#include <QPainter>

#include <cmath>

namespace quillmere::TextLines {

namespace {

int byte(double component)
{
    return int(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

int squaredDistance(const std::uint8_t* pixel, const std::array<int, 3>& colour)
{
    const int r = pixel[0] - colour[0], g = pixel[1] - colour[1], b = pixel[2] - colour[2];
    return r * r + g * g + b * b;
}

DocumentColor colourOf(const TextPatch::RGB& rgb)
{
    return {rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0, 1};
}

} // namespace

std::optional<Pixels> Pixels::of(const Rect& rect, const QImage& picture)
{
    if (isNull(rect))
        return std::nullopt;
    const Rect whole = integral(rect);
    if (whole.width() < 1 || whole.height() < 1)
        return std::nullopt;
    const QRect area(int(whole.minX()), int(whole.minY()), int(whole.width()), int(whole.height()));
    if (!picture.rect().contains(area))
        return std::nullopt;
    const QImage crop = picture.copy(area).convertToFormat(QImage::Format_RGBX8888);
    if (crop.isNull())
        return std::nullopt;
    Pixels pixels{std::vector<std::uint8_t>(std::size_t(area.width()) * area.height() * 4), area.width(),
                  area.height(), {whole.minX(), whole.minY()}};
    for (int y = 0; y < crop.height(); ++y)
        std::copy_n(crop.constScanLine(y), std::size_t(area.width()) * 4, pixels.bytes.data() + std::size_t(y) * area.width() * 4);
    return pixels;
}

std::array<int, 3> Pixels::components(const DocumentColor& color)
{
    return {byte(color.red), byte(color.green), byte(color.blue)};
}

bool Pixels::isInk(const std::uint8_t* pixel, const std::array<int, 3>& fill, const std::array<int, 3>& ink)
{
    return squaredDistance(pixel, ink) < squaredDistance(pixel, fill);
}

double Pixels::inkShare(const DocumentColor& fill, const DocumentColor& ink) const
{
    if (width <= 0 || height <= 0)
        return 0;
    const auto f = components(fill);
    const auto i = components(ink);
    std::size_t count = 0;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
        count += isInk(bytes.data() + at, f, i) ? 1 : 0;
    return double(count) / (double(width) * height);
}

Colors sample(const Rect& rect, const QImage& picture)
{
    const auto pixels = Pixels::of(rect, picture);
    if (!pixels)
        return {};
    const auto found = TextPatch::colors(pixels->bytes, pixels->width, pixels->height, pixels->width * 4);
    if (!found)
        return {};
    return {colourOf(found->background), colourOf(found->ink)};
}

double inkShare(const std::string& text, double size, double weight, double height)
{
    static const MarkText measurer;
    const int width = std::max(int(std::ceil(measurer.size(text, size, weight).width)), 1);
    const int rows = std::max(int(std::lround(height)), 1);
    QImage bitmap(width, rows, QImage::Format_RGBX8888);
    if (bitmap.isNull())
        return 0;
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        const auto extent = measurer.extent(size, weight);
        const double y = rows * 0.5 - (extent.ascender - extent.descender) * 0.5 - 0.06 * size;
        measurer.draw(painter, text, QPointF(0, y), size, weight, Qt::black, QRectF(0, 0, width, rows));
    }
    std::size_t dark = 0;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        for (int x = 0; x < width; ++x)
            dark += row[x * 4] < 128 ? 1 : 0;
    }
    return double(dark) / (double(width) * rows);
}

} // namespace quillmere::TextLines
