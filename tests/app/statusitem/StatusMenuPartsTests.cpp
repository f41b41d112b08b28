#include "app/base/TitleFit.h"
#include "app/statusitem/MenuBarIcon.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

// The inked box of a picture, in pixels.
QRect inkedBox(const QImage& picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 127)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

TEST(MenuBarIcon, TheGlyphFillsItsSquareAsDesignedWithTheClipOnTop)
{
    // At 10 pixels a point: bracket lines at 11.14 and 168.86, the pill's top
    // at 10 and the lower brackets at 170; strokes reach 7.7 beyond.
    QImage picture(180, 180, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        MenuBarIcon::draw(painter, 10);
    }
    const QRect box = inkedBox(picture);
    EXPECT_NEAR(box.left(), 11.14 - 7.71, 1.0);
    EXPECT_NEAR(box.right() + 1, 168.86 + 7.71, 1.0);
    EXPECT_NEAR(box.top(), 10, 1.0);
    EXPECT_NEAR(box.bottom() + 1, 170 + 7.71, 1.0);
    // The pill: inked across its middle row near the top, clear at the corners' row ends.
    EXPECT_GT(qAlpha(picture.pixel(90, 12)), 200);
    EXPECT_EQ(qAlpha(picture.pixel(20, 12)), 0);
    // The sparkle's centre is inked, the space between it and the frame clear.
    EXPECT_GT(qAlpha(picture.pixel(90, 112)), 200);
    EXPECT_EQ(qAlpha(picture.pixel(50, 112)), 0);

    const QPixmap image = MenuBarIcon::image(2);
    EXPECT_EQ(image.size(), QSize(36, 36));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(18, 18));
}

TEST(TitleFit, ShortensByWholeCharactersAndTrimsBeforeTheEllipsis)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    const QString ellipsis = QStringLiteral("\u2026");

    const QString fitting = QStringLiteral("Short title");
    EXPECT_EQ(fitTitle(fitting, metrics.horizontalAdvance(fitting), font), fitting) << "an exact fit stays";

    const QString wide = QString(200, u'w');
    const QString shortened = fitTitle(wide, 320, font);
    EXPECT_TRUE(shortened.endsWith(ellipsis));
    EXPECT_LE(metrics.horizontalAdvance(shortened), 320);
    EXPECT_GT(metrics.horizontalAdvance(shortened.chopped(1) + "w" + ellipsis), 320) << "the longest start that fits";

    const QString spaced = QStringLiteral("word ") + QString(300, u' ') + QStringLiteral("more");
    EXPECT_EQ(fitTitle(spaced, metrics.horizontalAdvance(QStringLiteral("word  ") + ellipsis), font),
              QStringLiteral("word") + ellipsis);
    EXPECT_EQ(fitTitle(QString(400, u' '), 320, font), ellipsis) << "spaces alone fit to the ellipsis";
    EXPECT_EQ(fitTitle(wide, 1, font), ellipsis);

    // A family emoji (one character of seven code points) is never cut apart.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString emoji = QString(40, u'a') + family + family;
    const double room = metrics.horizontalAdvance(QString(40, u'a') + family + ellipsis);
    const QString cut = fitTitle(emoji, room, font);
    EXPECT_TRUE(cut == QString(40, u'a') + family + ellipsis || cut == QString(40, u'a') + ellipsis) << cut.toStdString();
}

} // namespace
} // namespace quillmere
