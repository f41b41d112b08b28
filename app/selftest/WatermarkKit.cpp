#include "app/selftest/WatermarkKit.h"

#include "app/base/Preferences.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/selftest/SelfTestPictures.h"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillmere::WatermarkSelfTest {

namespace {

constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;

std::set<std::string> logoNames()
{
    std::set<std::string> names;
    const auto folder = WatermarkLogos::folder();
    std::error_code error;
    if (!folder || !std::filesystem::is_directory(*folder, error))
        return names;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Zero-filled, then drawn at the picture's own pixel size.
QImage buffer(const QImage& picture)
{
    QImage pixels(picture.size(), kFormat);
    if (pixels.isNull())
        return pixels;
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(QPoint(0, 0), picture.size()), picture);
    return pixels;
}

QColor rgb(std::uint32_t value)
{
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

} // namespace

SavedSettings::SavedSettings(Preferences& preferences) : settings_(preferences), logos_(logoNames())
{
    settings_.keep("watermark.presets", &Preferences::watermarkPresets, &Preferences::setWatermarkPresets)
        .keep("watermark.always", &Preferences::watermarkAlways, &Preferences::setWatermarkAlways)
        .keep("watermark.autoPreset", &Preferences::watermarkAutoID, &Preferences::setWatermarkAutoID)
        .keep("watermark.pins", &Preferences::watermarkOnPins, &Preferences::setWatermarkOnPins)
        .keep("watermark.name", &Preferences::watermarkName, &Preferences::setWatermarkName)
        .keep("capture.sound", &Preferences::captureSound, &Preferences::setCaptureSound)
        .keep("capture.save", &Preferences::captureSave, &Preferences::setCaptureSave)
        .keep("capture.copy", &Preferences::captureCopy, &Preferences::setCaptureCopy)
        .keep("capture.preview", &Preferences::capturePreview, &Preferences::setCapturePreview)
        .keep("capture.openEditor", &Preferences::captureOpenEditor, &Preferences::setCaptureOpenEditor)
        .keep("capture.backdropAlways", &Preferences::backdropAlways, &Preferences::setBackdropAlways)
        .keep("capture.history", &Preferences::captureToHistory, &Preferences::setCaptureToHistory);
}

SavedSettings::~SavedSettings()
{
    const auto folder = WatermarkLogos::folder();
    if (!folder)
        return;
    for (const std::string& name : logoNames())
        if (!logos_.contains(name) && stored_.contains(name)) {
            std::error_code ignored;
            std::filesystem::remove(*folder / name, ignored);
        }
}

const WatermarkContext& context()
{
    static const WatermarkContext fixed{1'796'864'700, "Asia/Shanghai", std::string(sampleUserName), std::string("Safari"),
                                        std::nullopt};
    return fixed;
}

double changed(const QImage& a, const QImage& b, std::optional<QRectF> region, double threshold)
{
    if (a.size() != b.size())
        return 1;
    const QRectF whole(0, 0, a.width(), a.height());
    const QRectF wanted = region.value_or(whole).intersected(whole);
    const int left = static_cast<int>(std::floor(wanted.left()));
    const int top = static_cast<int>(std::floor(wanted.top()));
    const int right = static_cast<int>(std::ceil(wanted.right()));
    const int bottom = static_cast<int>(std::ceil(wanted.bottom()));
    if (wanted.isEmpty() || right <= left || bottom <= top)
        return 0;
    const QImage first = buffer(a);
    const QImage second = buffer(b);
    if (first.isNull() || second.isNull())
        return 1;
    const int limit = static_cast<int>(threshold * 255);
    long count = 0;
    for (int y = top; y < bottom; ++y) {
        const uchar* p = first.constScanLine(y);
        const uchar* q = second.constScanLine(y);
        for (int x = left; x < right; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(int(p[4 * x + channel]) - int(q[4 * x + channel])) > limit) {
                    ++count;
                    break;
                }
    }
    return double(count) / (double(right - left) * double(bottom - top));
}

double maxChange(const QImage& a, const QImage& b)
{
    const QImage first = buffer(a);
    const QImage second = buffer(b);
    if (first.isNull() || second.isNull())
        return 0;
    const int width = std::min(first.width(), second.width());
    const int height = std::min(first.height(), second.height());
    int largest = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* p = first.constScanLine(y);
        const uchar* q = second.constScanLine(y);
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                largest = std::max(largest, std::abs(int(p[4 * x + channel]) - int(q[4 * x + channel])));
    }
    return largest / 255.0;
}

std::vector<double> grid(const QImage& a, const QImage& b, int columns, int rows)
{
    std::vector<double> cells;
    if (columns <= 0 || rows <= 0)
        return cells;
    const double cellWidth = double(a.width()) / columns;
    const double cellHeight = double(a.height()) / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.push_back(changed(a, b, QRectF(column * cellWidth, row * cellHeight, cellWidth, cellHeight), 0.02));
    return cells;
}

std::optional<QImage> scaled(const QImage& picture, double factor)
{
    auto result = SelfTest::blankImage(static_cast<int>(picture.width() * factor), static_cast<int>(picture.height() * factor));
    if (!result)
        return std::nullopt;
    QPainter painter(&*result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(result->rect(), picture);
    painter.end();
    return result;
}

std::optional<QImage> longPage(int width, int height)
{
    auto page = SelfTest::blankImage(width, height);
    if (!page)
        return std::nullopt;
    page->fill(Qt::white);
    QPainter painter(&*page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    constexpr int textWidths[6] = {700, 660, 720, 600, 680, 540};
    int y = height - 80;
    for (int bar = 0; y > 40; ++bar) {
        const bool heading = bar % 9 == 0;
        const QRectF rect = heading ? QRectF(50, y, 420, 30) : QRectF(50, y, textWidths[bar % 6], 14);
        QPainterPath path;
        path.addRoundedRect(SelfTest::fromBottomLeft(rect, height), 7, 7);
        painter.fillPath(path, rgb(heading ? 0x3A3F4B : 0xD9DCE3));
        y -= heading ? 64 : 34;
    }
    painter.end();
    return page;
}

std::optional<QImage> sampleLogo()
{
    constexpr int side = 256;
    auto logo = SelfTest::blankImage(side, side);
    if (!logo)
        return std::nullopt;
    const QColor blue = rgb(0x0A84FF);
    QPainter painter(&*logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(SelfTest::fromBottomLeft(QRectF(8, 8, 240, 240), side));
    QPainterPath card;
    card.addRoundedRect(SelfTest::fromBottomLeft(QRectF(78, 70, 100, 116), side), 18, 18);
    painter.fillPath(card, Qt::white);
    painter.fillRect(SelfTest::fromBottomLeft(QRectF(98, 120, 60, 12), side), blue);
    painter.fillRect(SelfTest::fromBottomLeft(QRectF(98, 146, 44, 12), side), blue);
    painter.end();
    return logo;
}

} // namespace quillmere::WatermarkSelfTest
