#include "app/selftest/SelfTestPictures.h"

#include "platform/desktop/SystemFont.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFontMetricsF>
#include <QPainter>

#include <cstring>

namespace quillmere::SelfTest {

namespace {

constexpr QImage::Format kFormat = QImage::Format_RGBA8888_Premultiplied;


// Draws the text with the lower-left corner of its box at the point given
// from the bottom-left corner of the picture.
void drawText(QPainter& painter, const QString& text, QPointF lowerLeft, int pictureHeight, const QFont& font,
              const QColor& colour)
{
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(QPointF(lowerLeft.x(), pictureHeight - lowerLeft.y() - metrics.descent()), text);
}

QFont systemFont(double points, double weight, const QPaintDevice* device)
{
    return desktop::SystemFont::font(points, weight, device);
}

} // namespace

QRectF fromBottomLeft(const QRectF& rect, int pictureHeight)
{
    return QRectF(rect.x(), pictureHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

std::optional<QImage> blankImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage picture(width, height, kFormat);
    if (picture.isNull())
        return std::nullopt;
    picture.setColorSpace(QColorSpace::SRgb);
    picture.fill(Qt::transparent);
    return picture;
}

std::optional<QImage> makeImage(int width, int height, std::string_view text)
{
    auto picture = blankImage(width, height);
    if (!picture)
        return std::nullopt;
    picture->fill(QColor::fromRgbF(0.96f, 0.96f, 0.97f));
    QPainter painter(&*picture);
    for (int k = 0; k < 12; ++k)
        painter.fillRect(fromBottomLeft(QRectF(820 + 25 * k, 300, 25, 100), height),
                         QColor::fromHsvF(k / 12.0f, 0.7f, 0.9f));
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawText(painter, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QPointF(100, 360), height,
             systemFont(44, 0, &*picture), QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    painter.end();
    return picture;
}

std::optional<QImage> textPage(int width, int height, const std::vector<PageLine>& lines)
{
    auto picture = blankImage(width, height);
    if (!picture)
        return std::nullopt;
    picture->fill(Qt::white);
    QPainter painter(&*picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageLine& line : lines)
        drawText(painter, QString::fromStdString(line.text), line.lowerLeft, height,
                 systemFont(line.points, 0, &*picture), Qt::black);
    painter.end();
    return picture;
}

RGB pixel(const QImage& picture, int x, int y)
{
    if (picture.isNull() || !picture.valid(x, y))
        return {};
    QColor colour = picture.pixelColor(x, y);
    const QColorSpace space = picture.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        colour = space.transformationToColorSpace(QColorSpace::SRgb).map(colour);
    if (!colour.isValid())
        return {};
    colour = colour.toRgb();
    return RGB{colour.redF(), colour.greenF(), colour.blueF()};
}

std::optional<QImage> stacked(const std::vector<QImage>& pictures)
{
    if (pictures.empty())
        return std::nullopt;
    const int width = pictures.front().width();
    int height = 0;
    for (const QImage& picture : pictures)
        height += picture.height();
    auto result = blankImage(width, height);
    if (!result)
        return std::nullopt;
    QPainter painter(&*result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int top = 0;
    for (const QImage& picture : pictures) {
        painter.drawImage(QRectF(0, top, width, picture.height()), picture);
        top += picture.height();
    }
    painter.end();
    return result;
}

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    const auto drawn = [](const QImage& picture) {
        QImage buffer(picture.size(), kFormat);
        buffer.setColorSpace(QColorSpace::SRgb);
        buffer.fill(Qt::transparent);
        QPainter painter(&buffer);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture.convertedToColorSpace(QColorSpace::SRgb));
        return buffer;
    };
    const QImage first = drawn(a);
    const QImage second = drawn(b);
    if (first.isNull() || second.isNull())
        return false;
    const auto rowBytes = static_cast<std::size_t>(first.width()) * 4;
    for (int y = 0; y < first.height(); ++y)
        if (std::memcmp(first.constScanLine(y), second.constScanLine(y), rowBytes) != 0)
            return false;
    return true;
}

std::string ScrollPage::line(int index)
{
    // The word counter runs across lines: +7 per word, +3 more per line.
    int counter = 0;
    for (int earlier = 0; earlier < index; ++earlier)
        counter += 7 * (3 + earlier % 5) + 3;
    std::string text = "Line " + std::to_string(index + 1) + ":";
    for (int word = 0; word < 3 + index % 5; ++word) {
        text += " ";
        text += words[static_cast<std::size_t>(counter % 10)];
        counter += 7;
    }
    return text;
}

std::optional<ScrollPage> ScrollPage::make()
{
    auto content = blankImage(width, height);
    auto bar = blankImage(width, barHeight);
    if (!content || !bar)
        return std::nullopt;
    content->fill(Qt::white);
    {
        QPainter painter(&*content);
        const QFont font = systemFont(17, 0, &*content);
        for (int i = 0; i < 104; ++i)
            drawText(painter, QString::fromStdString(line(i)), QPointF(24 + 10 * (i % 3), 2960 - 28 * i), height, font,
                     Qt::black);
    }
    bar->fill(QColor::fromRgbF(0.85f, 0.85f, 0.85f));
    {
        QPainter painter(&*bar);
        drawText(painter, QStringLiteral("Sticky header"), QPointF(20, 18), barHeight, systemFont(18, 0.4, &*bar),
                 QColor::fromRgbF(0.25f, 0.25f, 0.25f));
    }
    return ScrollPage{*content, *bar};
}

std::optional<QImage> ScrollPage::view(int offset) const
{
    if (offset < 0 || offset + viewHeight > content.height())
        return std::nullopt;
    return stacked({bar, content.copy(0, offset, width, viewHeight)});
}

std::optional<QByteArray> pngData(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::string sizeText(double width, double height)
{
    return std::to_string(static_cast<long long>(width)) + "×" + std::to_string(static_cast<long long>(height));
}

std::string sizeText(const QImage& picture)
{
    return sizeText(picture.width(), picture.height());
}

Backdrop showcaseBackdrop()
{
    Backdrop backdrop;
    backdrop.fill = Backdrop::Fill::gradient(2);
    backdrop.padding = 48;
    backdrop.cornerRadius = 14;
    backdrop.shadow = 0.7;
    backdrop.aspect = Backdrop::Aspect::free;
    return backdrop;
}

} // namespace quillmere::SelfTest
