#include "platform/desktop/live/TrayImages.h"

#include <QPainter>

#include <gtest/gtest.h>

// How a status item's picture looks in a tray, without a tray.

namespace quillmere::desktop {
namespace {

// A template shape of 18 points at scale 2: a bar along the middle.
QPixmap templateBar()
{
    QPixmap image(36, 36);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(4, 14, 28, 8), Qt::black);
    painter.end();
    image.setDevicePixelRatio(2);
    return image;
}

QImage shown(const QIcon& icon)
{
    return icon.pixmap(QSize(18, 18), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(TrayImages, ContrastIsTheWcagRatio)
{
    struct Case {
        QColor one, other;
        double ratio;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Qt::black, Qt::white, 21.0},
             {Qt::white, Qt::black, 21.0},
             {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
             {QColor(0x20, 0x24, 0x28), QColor(0x20, 0x24, 0x28), 1.0},
             {QColor(0xFF, 0x00, 0x00), Qt::white, 4.0},
         }) {
        SCOPED_TRACE(c.one.name().toStdString() + " / " + c.other.name().toStdString());
        EXPECT_NEAR(contrastRatio(c.one, c.other), c.ratio, 0.01);
    }
}

TEST(TrayImages, TheInkIsWhicheverStandsOutMore)
{
    struct Case {
        QColor background;
        QColor ink;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Qt::white, darkTrayInk},
             {QColor(0xED, 0xEC, 0xEB), darkTrayInk},
             {QColor(0xA0, 0xA0, 0xA0), darkTrayInk},
             {QColor(0x60, 0x60, 0x60), lightTrayInk},
             {QColor(0x20, 0x24, 0x28), lightTrayInk},
             {QColor(0x30, 0x50, 0xC0), lightTrayInk},
             {QColor(0xF0, 0xC0, 0x30), darkTrayInk},
         }) {
        SCOPED_TRACE(c.background.name().toStdString());
        EXPECT_EQ(inkAgainst(c.background), c.ink);
    }
    // Even the grey halfway between the two inks keeps well above 3:1.
    double worst = 21;
    for (int level = 0; level < 256; ++level) {
        const QColor grey(level, level, level);
        worst = std::min(worst, contrastRatio(inkAgainst(grey), grey));
    }
    EXPECT_GT(worst, 3.8);
}

TEST(TrayImages, TheRingShowsTheTrayEvenWhereAnEdgeReachesIntoIt)
{
    const QColor tray(0xE8, 0xE6, 0xE3);
    QImage around(24, 24, QImage::Format_RGB32);
    around.fill(tray);
    QPainter painter(&around);
    // A glyph filling the middle and touching a third of the ring, and a
    // neighbour's light edge on another side.
    painter.fillRect(QRect(0, 4, 24, 16), Qt::black);
    painter.fillRect(QRect(23, 0, 1, 4), Qt::white);
    painter.end();
    EXPECT_EQ(ringColour(around), tray);
    EXPECT_FALSE(ringColour(QImage()));
    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(tray);
    EXPECT_EQ(ringColour(single), tray);
}

TEST(TrayImages, ATemplateTakesTheInkAndIsAMask)
{
    const QIcon icon = trayIconFrom(templateBar(), true, false, QColor(0xFF, 0x80, 0x00));
    EXPECT_TRUE(icon.isMask());
    const QImage picture = shown(icon);
    EXPECT_EQ(picture.pixelColor(18, 18), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0);

    // A coloured picture stays as it is.
    QPixmap photo(36, 36);
    photo.fill(QColor(0x30, 0x90, 0x40));
    photo.setDevicePixelRatio(2);
    const QIcon kept = trayIconFrom(photo, false, false, lightTrayInk);
    EXPECT_FALSE(kept.isMask());
    EXPECT_EQ(shown(kept).pixelColor(18, 18), QColor(0x30, 0x90, 0x40));
}

TEST(TrayImages, WithoutTheTraysColourATemplateSitsOnAPlateThatReadsOnLightAndDark)
{
    const QIcon icon = trayIconFrom(templateBar(), true, false, std::nullopt);
    EXPECT_FALSE(icon.isMask()) << "two colours are no mask";
    const QImage picture = shown(icon);
    ASSERT_EQ(picture.size(), QSize(36, 36));
    // The outermost point stays clear, as a template's own edge does.
    for (int i = 0; i < 36; ++i) {
        EXPECT_EQ(picture.pixelColor(i, 0).alpha(), 0) << i;
        EXPECT_EQ(picture.pixelColor(0, i).alpha(), 0) << i;
    }
    const QColor plate = picture.pixelColor(6, 6);
    const QColor glyph = picture.pixelColor(18, 18);
    EXPECT_EQ(plate, trayPlate);
    EXPECT_EQ(glyph, lightTrayInk);
    // The bar shrinks toward the middle on the plate: its old ends are plate now.
    EXPECT_EQ(picture.pixelColor(5, 18), trayPlate);
    for (const QColor& tray : {QColor(Qt::white), QColor(0xED, 0xEC, 0xEB), QColor(0x20, 0x24, 0x28), QColor(Qt::black)}) {
        SCOPED_TRACE(tray.name().toStdString());
        EXPECT_GE(std::max(contrastRatio(plate, tray), contrastRatio(glyph, tray)), 3.0);
        EXPECT_GE(contrastRatio(glyph, plate), 3.0);
    }
}

TEST(TrayImages, ADimmedItemIsGreyedAndAnEmptyPictureShowsNothing)
{
    const QImage full = shown(trayIconFrom(templateBar(), true, false, lightTrayInk));
    const QImage dimmed = shown(trayIconFrom(templateBar(), true, true, lightTrayInk));
    EXPECT_NE(full.pixel(18, 18), dimmed.pixel(18, 18));
    EXPECT_TRUE(trayIconFrom(QPixmap(), true, false, lightTrayInk).isNull());
}

} // namespace
} // namespace quillmere::desktop
