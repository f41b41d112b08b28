#include "app/imaging/BackdropRenderer.h"
#include "core/capture/RectMath.h"
#include "tests/support/TestEnvironment.h"

#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::TempDir;

QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

void expectColor(QRgb got, std::uint32_t rgb, int tolerance, const char* what)
{
    EXPECT_NEAR(qRed(got), int((rgb >> 16) & 0xFF), tolerance) << what;
    EXPECT_NEAR(qGreen(got), int((rgb >> 8) & 0xFF), tolerance) << what;
    EXPECT_NEAR(qBlue(got), int(rgb & 0xFF), tolerance) << what;
}

Backdrop backdrop(Backdrop::Fill fill, double padding = 20, double corner = 0, double shadow = 0)
{
    return Backdrop{fill, padding, corner, shadow, Backdrop::Aspect::free};
}

TEST(BackdropRenderer, APlainBackdropGivesTheSamePicture)
{
    const QImage picture = filled(40, 30, Qt::red);
    for (const double shadow : {0.0, 0.6, 1.0}) {
        const auto out = BackdropRenderer::render(picture, backdrop(Backdrop::Fill::none(), 0, 0, shadow), 2, std::nullopt,
                                                  std::nullopt);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->cacheKey(), picture.cacheKey());
    }
    // Fill none with padding: transparent margins, the shadow still drawn (falling downwards).
    const auto framed = BackdropRenderer::render(picture, backdrop(Backdrop::Fill::none(), 20, 0, 1), 1, std::nullopt,
                                                 std::nullopt);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->size(), QSize(80, 70));
    EXPECT_EQ(qAlpha(framed->pixel(0, 0)), 0);
    EXPECT_EQ(framed->pixel(40, 35), qRgb(255, 0, 0));
    EXPECT_GT(qAlpha(framed->pixel(40, 52)), qAlpha(framed->pixel(40, 17))) << "the shadow falls below the picture";
    EXPECT_GT(qAlpha(framed->pixel(40, 52)), 20);
}

TEST(BackdropRenderer, FillsPaintTheWholeCanvas)
{
    const QImage picture = filled(160, 60, qRgb(200, 40, 40));
    struct Case {
        const char* what;
        Backdrop::Fill fill;
        std::optional<std::uint32_t> dominant;
        QPoint at;
        std::uint32_t expected;
    };
    // The canvas is 200 × 100 (padding 20); the gradients' first colours sit at their axis's start.
    const Case cases[] = {
        {"gradient -3 paints Dusk", Backdrop::Fill::gradient(-3), std::nullopt, {0, 0}, 0xFF7E5F},
        {"Dusk ends bottom right", Backdrop::Fill::gradient(-3), std::nullopt, {199, 99}, 0xFEB47B},
        {"gradient 42 paints Paper, top to bottom", Backdrop::Fill::gradient(42), std::nullopt, {100, 0}, 0xF5F7FA},
        {"Paper's last colour at the bottom", Backdrop::Fill::gradient(42), std::nullopt, {3, 99}, 0xC3CFE2},
        {"no desktop picture: Aurora", Backdrop::Fill::wallpaper(), std::nullopt, {0, 0}, 0x7F7FD5},
        {"Aurora's last colour", Backdrop::Fill::wallpaper(), std::nullopt, {199, 99}, 0x91EAE4},
        {"solid", Backdrop::Fill::solid(0x123456), std::nullopt, {5, 50}, 0x123456},
        {"dominant given is used unchanged", Backdrop::Fill::dominant(), 0x336699, {5, 50}, 0x336699},
        {"dominant measured from the picture", Backdrop::Fill::dominant(), std::nullopt, {5, 50}, 0xC82828},
        {"dominant gradient: light tone first", Backdrop::Fill::dominantGradient(), 0x336699, {0, 0}, 0x99B3CC},
        {"dominant gradient: dark tone last", Backdrop::Fill::dominantGradient(), 0x336699, {199, 99}, 0x19334C},
    };
    for (const Case& c : cases) {
        const auto out = BackdropRenderer::render(picture, backdrop(c.fill), 1, std::nullopt, c.dominant);
        ASSERT_TRUE(out) << c.what;
        ASSERT_EQ(out->size(), QSize(200, 100));
        expectColor(out->pixel(c.at), c.expected, 4, c.what);
        EXPECT_EQ(out->pixel(100, 50), qRgb(200, 40, 40)) << c.what;
    }
}

TEST(BackdropRenderer, GradientAxisFollowsTheAngle)
{
    QImage canvas = BackdropRenderer::context(QSizeF(200, 100));
    QPainter painter(&canvas);
    const Backdrop::Gradient vertical{"", {0x000000, 0xFFFFFF}, 90};
    BackdropRenderer::fillGradient(vertical, QRectF(0, 0, 200, 100), painter);
    // L = 50: the axis runs from (100, 0) to (100, 100); rows are even.
    EXPECT_LE(qRed(canvas.pixel(100, 0)), 4);
    EXPECT_GE(qRed(canvas.pixel(100, 99)), 251);
    EXPECT_NEAR(qRed(canvas.pixel(100, 50)), 128, 4);
    EXPECT_EQ(canvas.pixel(0, 30), canvas.pixel(199, 30));

    const Backdrop::Gradient across{"", {0x000000, 0xFFFFFF}, 0};
    BackdropRenderer::fillGradient(across, QRectF(0, 0, 200, 100), painter);
    // L = 100: from (0, 50) to (200, 50); columns are even.
    EXPECT_LE(qRed(canvas.pixel(0, 50)), 4);
    EXPECT_NEAR(qRed(canvas.pixel(100, 50)), 128, 4);
    EXPECT_EQ(canvas.pixel(60, 0), canvas.pixel(60, 99));
}

TEST(BackdropRenderer, ShadowStrengthStopsAtOne)
{
    const QImage picture = filled(100, 80, Qt::white);
    const auto at1 = BackdropRenderer::render(picture, backdrop(Backdrop::Fill::solid(0xFFFFFF), 30, 8, 1.0), 2,
                                              std::nullopt, std::nullopt);
    const auto at2 = BackdropRenderer::render(picture, backdrop(Backdrop::Fill::solid(0xFFFFFF), 30, 8, 2.0), 2,
                                              std::nullopt, std::nullopt);
    ASSERT_TRUE(at1 && at2);
    EXPECT_EQ(*at1, *at2);
    const auto weaker = BackdropRenderer::render(picture, backdrop(Backdrop::Fill::solid(0xFFFFFF), 30, 8, 0.3), 2,
                                                 std::nullopt, std::nullopt);
    EXPECT_GT(qRed(weaker->pixel(110, 170)), qRed(at1->pixel(110, 170))) << "a weaker shadow is lighter";
    // Rounded corners: the picture's corner pixel shows the shadowed background.
    EXPECT_NE(at1->pixel(60, 60), qRgb(255, 255, 255));
    EXPECT_EQ(at1->pixel(70, 70), qRgb(255, 255, 255));
}

TEST(BackdropRenderer, TransparentPicturesShowBlackOverTheirShadowAndTheFillWithout)
{
    const QImage clear = filled(60, 40, Qt::transparent);
    const auto shadowed = BackdropRenderer::render(clear, backdrop(Backdrop::Fill::solid(0xFFFFFF), 20, 0, 0.5), 1,
                                                   std::nullopt, std::nullopt);
    EXPECT_EQ(shadowed->pixel(50, 40), qRgb(0, 0, 0)) << "the shadow's black shape";
    const auto plain = BackdropRenderer::render(clear, backdrop(Backdrop::Fill::solid(0xFFFFFF), 20, 0, 0), 1,
                                                std::nullopt, std::nullopt);
    EXPECT_EQ(plain->pixel(50, 40), qRgb(255, 255, 255)) << "no shadow, no black shape";
}

TEST(BackdropRenderer, BackgroundLayerIsReducedToItsLargestSide)
{
    Backdrop b = backdrop(Backdrop::Fill::solid(0xFFFFFF), 0, 0, 1);
    BackdropLayout layout;
    layout.canvas = {4000, 2000};
    layout.image = makeRect(200, 200, 3600, 1600);
    layout.cornerRadius = 50;
    layout.shadowBlur = 40;
    layout.shadowOffset = 14;
    const auto layer = BackdropRenderer::backgroundLayer(b, layout, std::nullopt, 0, 1600);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->size(), QSize(1600, 800));
    // The picture's black shape at 0.4 × (200, 200, 3600, 1600), corners rounded by 20.
    EXPECT_EQ(layer->pixel(800, 400), qRgb(0, 0, 0));
    EXPECT_EQ(layer->pixel(85, 400), qRgb(0, 0, 0));
    EXPECT_NE(layer->pixel(77, 400), qRgb(0, 0, 0));
    EXPECT_NE(layer->pixel(81, 81), qRgb(0, 0, 0)) << "rounded corner";
    EXPECT_LT(qRed(layer->pixel(800, 727)), qRed(layer->pixel(800, 73))) << "offset 5.6 downwards";

    layout.canvas = {1000, 500};
    layout.image = makeRect(50, 50, 900, 400);
    EXPECT_EQ(BackdropRenderer::backgroundLayer(b, layout, std::nullopt, 0, 1600)->size(), QSize(1000, 500));
    b.fill = Backdrop::Fill::dominant();
    EXPECT_EQ(BackdropRenderer::backgroundLayer(b, layout, std::nullopt, 0x336699, 1600)->pixel(2, 2), qRgb(0x33, 0x66, 0x99));
}

TEST(BackdropRenderer, ContextSizesAreTruncatedAndAtLeastOnePixel)
{
    EXPECT_EQ(BackdropRenderer::context(QSizeF(0.4, 0)).size(), QSize(1, 1));
    EXPECT_EQ(BackdropRenderer::context(QSizeF(10.9, 3.2)).size(), QSize(10, 3));
    EXPECT_EQ(qAlpha(BackdropRenderer::context(QSizeF(4, 4)).pixel(2, 2)), 0);
}

TEST(BackdropRenderer, DesktopPicturesAreBlurredOnceAndCachedByKey)
{
    TempDir dir;
    const auto write = [&](const char* name, QSize size, QColor color, QImageIOHandler::Transformations turn = {}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::white);
        const auto path = dir.path() / name;
        QImageWriter writer(QString::fromStdString(path.string()));
        writer.setTransformation(turn);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    };
    const auto wide = write("wide.jpg", {2800, 1400}, Qt::blue, QImageIOHandler::TransformationRotate90);
    const auto small = write("small.png", {300, 200}, Qt::red);

    std::string current;
    int asked = 0;
    const BackdropRenderer::DesktopPictureSource source = [&](const desktop::Screen&) -> std::optional<BackdropRenderer::DesktopPicture> {
        ++asked;
        if (current.empty())
            return std::nullopt;
        return BackdropRenderer::DesktopPicture{current, current, {}};
    };
    EXPECT_FALSE(BackdropRenderer::wallpaper(std::nullopt, source)) << "no desktop picture";
    EXPECT_FALSE(BackdropRenderer::wallpaper(std::nullopt, {})) << "no source";

    current = wide.string();
    const auto first = BackdropRenderer::wallpaper(std::nullopt, source);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(700, 1400)) << "turned upright and decoded at most 1400 pixels a side";
    EXPECT_EQ(first->format(), QImage::Format_ARGB32_Premultiplied);
    // The white left half is on top now. Blurred: no hard edge where the
    // halves meet, the far ends keep their colours.
    const QRgb top = first->pixel(350, 2), bottom = first->pixel(350, 1397), middle = first->pixel(350, 700);
    EXPECT_GT(qRed(top), 200);
    EXPECT_GT(qBlue(bottom), 200);
    EXPECT_LT(qRed(bottom), 60);
    EXPECT_GT(qRed(middle), 60);
    EXPECT_LT(qRed(middle), 200);
    const auto again = BackdropRenderer::wallpaper(std::nullopt, source);
    EXPECT_EQ(again->cacheKey(), first->cacheKey()) << "the same picture object";

    current = small.string();
    const auto replaced = BackdropRenderer::wallpaper(std::nullopt, source);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size(), QSize(300, 200)) << "never enlarged";
    EXPECT_GT(qRed(replaced->pixel(299, 100)), qGreen(replaced->pixel(299, 100)) + 100) << "saturated red stays red";

    current = (dir.path() / "missing.png").string();
    EXPECT_FALSE(BackdropRenderer::wallpaper(std::nullopt, source)) << "an unreadable file";
    current = small.string();
    EXPECT_EQ(BackdropRenderer::wallpaper(std::nullopt, source)->cacheKey(), replaced->cacheKey())
        << "a failure leaves the cache as it was";

    // Pixels the desktop hands over (a root window's picture) work the same way.
    const BackdropRenderer::DesktopPictureSource pixels = [](const desktop::Screen&) {
        return std::optional(BackdropRenderer::DesktopPicture{"pixmap:42", {}, [] { return filled(3000, 1000, Qt::green); }});
    };
    const auto handed = BackdropRenderer::wallpaper(std::nullopt, pixels);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->width(), 1400);
    EXPECT_NEAR(handed->height(), 467, 1);
    EXPECT_GT(asked, 5);
}

} // namespace
} // namespace quillmere

namespace quillmere {
namespace {

TEST(BackdropRenderer, TheDesktopsOwnPictureIsTheDefault)
{
    // The simulated desktop shows a wallpaper on every screen.
    const auto picture = BackdropRenderer::wallpaper();
    ASSERT_TRUE(picture);
    EXPECT_LE(std::max(picture->width(), picture->height()), 1400);
    EXPECT_EQ(BackdropRenderer::wallpaper()->cacheKey(), picture->cacheKey());
}

} // namespace
} // namespace quillmere
