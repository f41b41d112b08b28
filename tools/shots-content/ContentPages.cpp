#include "ContentPages.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace shotscontent {

namespace {

const QColor kInk(0x1d, 0x23, 0x2f);
const QColor kMuted(0x6b, 0x72, 0x80);
const QColor kAccent(0x2f, 0x6f, 0xeb);
const QColor kPaper(0xf6, 0xf7, 0xf9);

QFont face(const ContentTexts& texts, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setFamilies(texts.families);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage page(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void card(QPainter& painter, const QRectF& rect, const QColor& fill = Qt::white)
{
    painter.setPen(QPen(QColor(0xe3, 0xe6, 0xeb), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, 18, 18);
}

void text(QPainter& painter, const QRectF& rect, const QString& words, const QFont& font, const QColor& colour,
          int flags = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags | Qt::TextWordWrap, words);
}

} // namespace

QImage dashboard(const ContentTexts& texts)
{
    QImage image = page(2000, 1200, kPaper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, 2000, 110), QColor(0x1f, 0x29, 0x37));
    text(painter, QRectF(52, 0, 1200, 110), texts.dashboardTitle, face(texts, 48, QFont::DemiBold), Qt::white);

    // Four tiles above the chart.
    for (int i = 0; i < 4; ++i) {
        const QRectF tile(52 + i * 296, 150, 270, 210);
        card(painter, tile);
        text(painter, tile.adjusted(28, 24, -20, -120), texts.tiles.value(i), face(texts, 30), kMuted);
        text(painter, tile.adjusted(28, 90, -20, -24), texts.tileValues.value(i), face(texts, 48, QFont::Bold), kInk);
    }

    // The chart fills the box the marked picture frames.
    const QRectF chart(52, 404, 1150, 432);
    card(painter, chart);
    text(painter, QRectF(chart.x() + 32, chart.y() + 20, 800, 56), texts.chartTitle, face(texts, 32, QFont::DemiBold), kInk);
    constexpr std::array<int, 12> heights{120, 150, 140, 190, 170, 210, 200, 230, 250, 240, 270, 300};
    const double base = chart.bottom() - 70;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const QRectF bar(chart.x() + 48 + i * 90, base - heights[i], 56, heights[i]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(i + 1 == heights.size() ? QColor(0xf5, 0x9e, 0x0b) : kAccent);
        painter.drawRoundedRect(bar, 8, 8);
    }
    for (int i = 0; i < 6; ++i)
        text(painter, QRectF(chart.x() + 48 + i * 180, base + 10, 160, 50), texts.months.value(i), face(texts, 26), kMuted);

    // The callout the arrow points from.
    const QRectF callout(1300, 760, 620, 110);
    card(painter, callout, QColor(0xff, 0xf7, 0xe0));
    text(painter, callout.adjusted(30, 0, -20, 0), texts.callout, face(texts, 40, QFont::DemiBold), kInk);

    // A side list of upcoming work.
    const QRectF side(1300, 150, 648, 560);
    card(painter, side);
    for (int i = 0; i < texts.sideItems.size(); ++i) {
        const QRectF row(side.x() + 36, side.y() + 40 + i * 124, side.width() - 72, 100);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xe8, 0xef, 0xfd));
        painter.drawEllipse(QRectF(row.x(), row.y() + 26, 48, 48));
        text(painter, row.adjusted(76, 0, 0, 0), texts.sideItems[i], face(texts, 34), kInk);
    }
    // A strip of weekly numbers under the chart.
    for (int i = 0; i < 4; ++i) {
        const QRectF strip(52 + i * 296, 880, 270, 260);
        card(painter, strip);
        painter.setPen(QPen(kAccent, 6));
        QPainterPath line;
        line.moveTo(strip.x() + 30, strip.bottom() - 60);
        for (int step = 1; step <= 6; ++step)
            line.lineTo(strip.x() + 30 + step * 35, strip.bottom() - 60 - ((step * (i + 3)) % 7) * 20);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        text(painter, strip.adjusted(28, 20, -20, -180), texts.tiles.value(i), face(texts, 28), kMuted);
    }
    const QRectF notes(1300, 900, 648, 240);
    card(painter, notes);
    text(painter, notes.adjusted(36, 20, -36, -20), texts.longParagraph, face(texts, 28), kMuted,
         Qt::AlignLeft | Qt::AlignTop);
    return image;
}

QImage document(const ContentTexts& texts)
{
    QImage image = page(1600, 1000, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, 1600, 14), kAccent);
    text(painter, QRectF(100, 70, 1400, 90), texts.docTitle, face(texts, 60, QFont::Bold), kInk);
    text(painter, QRectF(100, 170, 1400, 60), texts.docGreeting, face(texts, 32), kMuted);
    for (std::size_t i = 0; i < texts.details.size(); ++i) {
        const double y = 290 + i * 130;
        painter.fillRect(QRectF(100, y + 112, 1400, 2), QColor(0xe5, 0xe7, 0xeb));
        text(painter, QRectF(100, y, 360, 100), texts.details[i].label, face(texts, 36), kMuted);
        QFont value("DejaVu Sans");
        value.setPixelSize(40);
        text(painter, QRectF(460, y, 1040, 100), texts.details[i].value, value, kInk);
    }
    text(painter, QRectF(100, 860, 1400, 60), texts.docClosing, face(texts, 30), kMuted);
    return image;
}

QImage longPage(const ContentTexts& texts)
{
    constexpr int kSteps = 10;
    QImage image = page(1280, 940 + 360 * kSteps, Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    text(painter, QRectF(80, 50, 1120, 100), texts.longTitle, face(texts, 64, QFont::Bold), kInk);
    double y = 190;
    int section = 0;
    while (y < image.height() - 300) {
        const QString heading = texts.longHeadings.value(section % texts.longHeadings.size());
        text(painter, QRectF(80, y, 1120, 70), QStringLiteral("%1. %2").arg(section + 1).arg(heading),
             face(texts, 44, QFont::DemiBold), kInk);
        y += 90;
        // A coloured plate every other section, so the scrolled views differ.
        if (section % 2 == 1) {
            const QColor plate = QColor::fromHsv((section * 47) % 360, 70, 235);
            painter.setPen(Qt::NoPen);
            painter.setBrush(plate);
            painter.drawRoundedRect(QRectF(80, y, 1120, 220), 20, 20);
            y += 250;
        }
        text(painter, QRectF(80, y, 1120, 200), texts.longParagraph, face(texts, 34), kMuted, Qt::AlignLeft | Qt::AlignTop);
        y += 230;
        ++section;
    }
    return image;
}

QImage workPage(const ContentTexts& texts)
{
    QImage image = page(1800, 1040, QColor(0xee, 0xf0, 0xf4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    text(painter, QRectF(60, 30, 1600, 100), texts.workTitle, face(texts, 54, QFont::Bold), kInk);
    const std::array<QColor, 3> tints{QColor(0xfd, 0xe6, 0xe6), QColor(0xe6, 0xf0, 0xfd), QColor(0xe6, 0xfa, 0xee)};
    for (int column = 0; column < 3; ++column) {
        const QRectF lane(60 + column * 580, 150, 540, 850);
        card(painter, lane, QColor(0xf9, 0xfa, 0xfb));
        text(painter, QRectF(lane.x() + 30, lane.y() + 20, 480, 70), texts.columns.value(column),
             face(texts, 38, QFont::DemiBold), kInk);
        for (int row = 0; row < 2; ++row) {
            const QRectF item(lane.x() + 30, lane.y() + 120 + row * 240, 480, 200);
            card(painter, item, tints[column]);
            text(painter, item.adjusted(30, 20, -30, -100), texts.cards.value(column * 2 + row), face(texts, 34), kInk);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 30));
            painter.drawRoundedRect(QRectF(item.x() + 30, item.bottom() - 60, 140 + row * 90, 20), 10, 10);
        }
    }
    return image;
}

QImage notes(const ContentTexts& texts)
{
    QImage image = page(1100, 340, QColor(0xff, 0xf1, 0xa8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, 1100, 40), QColor(0xfb, 0xe0, 0x6a));
    text(painter, QRectF(60, 40, 980, 300), texts.caption, face(texts, 60, QFont::DemiBold), kInk);
    return image;
}

} // namespace shotscontent
