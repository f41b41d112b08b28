#include "app/watermark/WatermarkPreview.h"

#include "app/base/L.h"
#include "app/imaging/WatermarkRenderer.h"
#include "app/kit/FormStyle.h"

#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

#include <array>
#include <map>

namespace quillmere {

namespace {

constexpr QSize kSample{960, 540};
constexpr double kScale = 2;
constexpr int kHeight = 150;
constexpr double kRadius = 8;

QColor hex(QRgb value, double alpha = 1)
{
    QColor colour = QColor::fromRgb(value);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

void rounded(QPainter& painter, QRectF rect, double radius, const QColor& colour)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colour);
}

QImage drawSample(bool dark)
{
    QImage sample(kSample, QImage::Format_ARGB32_Premultiplied);
    if (sample.isNull())
        return {};
    const QColor line = hex(dark ? 0x4A4A50 : 0xD9DCE3);
    QPainter painter(&sample);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, 960, 540), hex(dark ? 0x1E1E20 : 0xFFFFFF));
    painter.fillRect(QRect(0, 0, 960, 56), hex(dark ? 0x2A2A2D : 0xF2F2F5));
    painter.setPen(Qt::NoPen);
    for (const auto& [x, colour] : {std::pair{24, 0xFF5F57}, std::pair{58, 0xFEBC2E}, std::pair{92, 0x28C840}}) {
        painter.setBrush(hex(colour));
        painter.drawEllipse(QRectF(x, 18, 20, 20));
    }
    painter.fillRect(QRect(0, 56, 220, 484), hex(dark ? 0x252528 : 0xF6F6F8));
    constexpr std::array entries = {130, 160, 114, 106, 98, 90};
    for (int k = 0; k < 6; ++k)
        rounded(painter, QRectF(28, 90 + 46 * k, entries[static_cast<std::size_t>(k)], 18), 9,
                k == 1 ? hex(0x0A84FF, 0.85) : line);
    rounded(painter, QRectF(268, 92, 360, 30), 8, hex(dark ? 0x6A6A72 : 0x9AA0AC));
    constexpr std::array lines = {620, 560, 640, 480, 600, 520, 300};
    for (int i = 0; i < 7; ++i)
        rounded(painter, QRectF(268, 160 + 44 * i, lines[static_cast<std::size_t>(i)], 16), 8, line);
    return sample;
}

} // namespace

WatermarkPreview::WatermarkPreview(Watermark watermark, QString userName, QWidget* parent)
    : QWidget(parent)
    , watermark_(std::move(watermark))
    , userName_(std::move(userName))
{
    setAccessibleName(L("Preview"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(kHeight);
    redraw();
}

std::optional<QImage> WatermarkPreview::sample(bool dark)
{
    static std::map<bool, QImage> samples;
    if (const auto found = samples.find(dark); found != samples.end())
        return found->second;
    QImage drawn = drawSample(dark);
    if (drawn.isNull())
        return std::nullopt;
    samples.emplace(dark, drawn);
    return drawn;
}

void WatermarkPreview::setWatermark(const Watermark& watermark)
{
    watermark_ = watermark;
    redraw();
}

void WatermarkPreview::setUserName(const QString& userName)
{
    userName_ = userName;
    redraw();
}

void WatermarkPreview::setMoment(double secondsSince1970, std::string timeZone)
{
    moment_.emplace(secondsSince1970, std::move(timeZone));
    redraw();
}

QSize WatermarkPreview::sizeHint() const
{
    return {kSample.width() * kHeight / kSample.height(), kHeight};
}

void WatermarkPreview::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && FormStyle::isDark(palette()) != dark_)
        redraw();
}

WatermarkContext WatermarkPreview::context() const
{
    // The moment of drawing, as a capture now would show it.
    const auto [seconds, zone] = moment_.value_or(std::pair{
        static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0,
        QString::fromUtf8(QTimeZone::systemTimeZoneId()).toStdString()});
    return {seconds, zone, userName_.toStdString(), std::string("Safari"),
            Size{double(kSample.width()), double(kSample.height())}};
}

void WatermarkPreview::redraw()
{
    dark_ = FormStyle::isDark(palette());
    const auto base = sample(dark_);
    if (!base) {
        picture_ = QImage();
        update();
        return;
    }
    const auto drawn = WatermarkRenderer::apply(watermark_, context(), *base, std::nullopt, kScale, {});
    picture_ = drawn ? *drawn : *base;
    update();
}

void WatermarkPreview::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fitted into the frame, centred, in the sample's 16:9 shape.
    const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF frame(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainterPath clip;
    clip.addRoundedRect(frame, kRadius, kRadius);
    painter.setClipPath(clip);
    painter.drawImage(frame, picture_);
    painter.setClipping(false);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.12f);
    painter.setPen(QPen(edge, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(clip);
}

} // namespace quillmere
