#include "platform/desktop/sim/SimScenery.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace quillmere::desktop::scenery {

namespace {

constexpr double titleBarHeight = 28;

// Top colour, bottom colour, hills.
constexpr std::array<std::array<QRgb, 3>, 3> schemes = {{
    {0xFF1E3A5F, 0xFF5B8DB8, 0xFF2C5282},
    {0xFF3D2C5E, 0xFFC06C84, 0xFF6C5B7B},
    {0xFF1F4037, 0xFF99C99C, 0xFF2F6B4F},
}};

bool holdsCJK(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

QFont uiFont(double pointSize, bool cjk = false)
{
    QFont font(cjk ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(std::lround(pointSize)));
    return font;
}

// A blank window picture at the scale with its title bar drawn.
QImage windowCanvas(Size points, double scale, const QString& title)
{
    QImage image(static_cast<int>(std::lround(points.width * scale)), static_cast<int>(std::lround(points.height * scale)),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xFA, 0xFA, 0xFA));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QRectF bar(0, 0, points.width, titleBarHeight);
    painter.fillRect(bar, QColor(0xE4, 0xE4, 0xE7));
    painter.setPen(QColor(0xC8, 0xC8, 0xCC));
    painter.drawLine(QPointF(0, titleBarHeight - 0.5), QPointF(points.width, titleBarHeight - 0.5));
    const std::array<QColor, 3> buttons = {QColor(0xEC, 0x6A, 0x5E), QColor(0xF4, 0xBF, 0x4F), QColor(0x61, 0xC5, 0x54)};
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        painter.setBrush(buttons[i]);
        painter.drawEllipse(QPointF(14 + 20.0 * static_cast<double>(i), titleBarHeight / 2), 6, 6);
    }
    painter.setPen(QColor(0x33, 0x33, 0x38));
    painter.setFont(uiFont(13, holdsCJK(title)));
    painter.drawText(bar, Qt::AlignCenter, title);
    return image;
}

// A painter over a window picture, in the window's points.
void beginInPoints(QPainter& painter, QImage& image, double scale)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
}

} // namespace

QImage wallpaper(QSize pixels, int variant)
{
    const auto& scheme = schemes[static_cast<std::size_t>(std::abs(variant)) % schemes.size()];
    QImage image(pixels, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, pixels.width(), pixels.height());
    sky.setColorAt(0, QColor::fromRgb(scheme[0]));
    sky.setColorAt(1, QColor::fromRgb(scheme[1]));
    painter.fillRect(image.rect(), sky);
    // Two hills along the bottom, so a picture of the desktop has edges.
    const double w = pixels.width();
    const double h = pixels.height();
    for (int hill = 0; hill < 2; ++hill) {
        QPainterPath path;
        const double base = h * (0.72 + 0.1 * hill);
        path.moveTo(0, h);
        path.lineTo(0, base);
        path.cubicTo(w * 0.3, base - h * 0.18, w * 0.6, base + h * 0.12, w, base - h * 0.08);
        path.lineTo(w, h);
        path.closeSubpath();
        QColor colour = QColor::fromRgb(scheme[2]);
        colour.setAlphaF(hill == 0 ? 0.55f : 0.85f);
        painter.fillPath(path, colour);
    }
    return image;
}

QImage documentWindow(Size points, double scale, const QString& title, const QStringList& lines)
{
    QImage image = windowCanvas(points, scale, title);
    QPainter painter;
    beginInPoints(painter, image, scale);
    painter.setPen(QColor(0x1C, 0x1C, 0x1E));
    double y = titleBarHeight + 24;
    for (const QString& line : lines) {
        const bool cjk = holdsCJK(line);
        painter.setFont(uiFont(16, cjk));
        painter.drawText(QRectF(24, y, points.width - 48, 26), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 34;
    }
    painter.end();
    return image;
}

QImage folderWindow(Size points, double scale, const QString& title, const QStringList& files)
{
    QImage image = windowCanvas(points, scale, title);
    QPainter painter;
    beginInPoints(painter, image, scale);
    const std::array<QColor, 4> icons = {QColor(0x4A, 0x90, 0xE2), QColor(0xE2, 0x8A, 0x4A), QColor(0x7E, 0xD3, 0x21),
        QColor(0x9B, 0x59, 0xB6)};
    double y = titleBarHeight + 16;
    for (qsizetype i = 0; i < files.size(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(icons[static_cast<std::size_t>(i) % icons.size()]);
        painter.drawRoundedRect(QRectF(20, y + 2, 22, 22), 4, 4);
        painter.setPen(QColor(0x1C, 0x1C, 0x1E));
        painter.setFont(uiFont(14, holdsCJK(files[i])));
        painter.drawText(QRectF(52, y, points.width - 72, 26), Qt::AlignLeft | Qt::AlignVCenter, files[i]);
        y += 32;
    }
    painter.end();
    return image;
}

} // namespace quillmere::desktop::scenery
