#include "platform/desktop/SymbolImages.h"

#include <gtest/gtest.h>

namespace quillmere::desktop {
namespace {

TEST(SystemSymbol, KnownNamesHaveAPictureOthersNone)
{
    for (const char* name : {"checkmark", "checkmark.circle.fill", "exclamationmark.triangle", "qrcode",
             "text.viewfinder", "doc.on.doc", "pin.fill", "eye.slash", "folder", "trash"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(systemSymbol(name).isNull());
        EXPECT_FALSE(systemSymbol(name).pixmap(QSize(16, 16)).isNull());
    }
    EXPECT_TRUE(systemSymbol("no.such.symbol").isNull());
    EXPECT_TRUE(systemSymbol("").isNull());
}

TEST(SystemSymbol, DrawsInTheColourAskedAndFilledWhereTheSetHasIt)
{
    const QImage red = symbolImage("checkmark", QSize(32, 32), Qt::red);
    ASSERT_FALSE(red.isNull());
    int inked = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QColor pixel = red.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                ++inked;
                EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb());
            }
        }
    }
    EXPECT_GT(inked, 20);

    // The filled pin covers more of its box than the outline.
    const auto coverage = [](const QImage& image) {
        long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += image.pixelColor(x, y).alpha();
        return sum;
    };
    EXPECT_GT(coverage(symbolImage("pin.fill", QSize(48, 48), Qt::black)),
              coverage(symbolImage("pin", QSize(48, 48), Qt::black)) * 3 / 2);
    EXPECT_TRUE(symbolImage("no.such.symbol", QSize(16, 16), Qt::black).isNull());
}

} // namespace
} // namespace quillmere::desktop
