#include "core/capture/BackdropLayout.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

Backdrop backdrop(double padding, double corner, double shadow, Backdrop::Aspect aspect = Backdrop::Aspect::free)
{
    return Backdrop{Backdrop::Fill::gradient(0), padding, corner, shadow, aspect};
}

void expectLayout(const BackdropLayout& actual, Size canvas, Point origin, double corner, double blur, double offset)
{
    EXPECT_EQ(actual.canvas, canvas);
    EXPECT_EQ(actual.image.origin, origin);
    EXPECT_NEAR(actual.cornerRadius, corner, 1e-9);
    EXPECT_NEAR(actual.shadowBlur, blur, 1e-9);
    EXPECT_NEAR(actual.shadowOffset, offset, 1e-9);
}

TEST(BackdropLayout, StandardBackgroundAtScaleTwo)
{
    const auto free = BackdropLayout::of(Backdrop::standard, {1000, 600}, 2);
    expectLayout(free, {1256, 856}, {128, 128}, 24, 43.2, 15.12);
    EXPECT_EQ(free.image.size, (Size{1000, 600}));

    Backdrop square = Backdrop::standard;
    square.aspect = Backdrop::Aspect::square;
    expectLayout(BackdropLayout::of(square, {1000, 600}, 2), {1256, 1256}, {128, 328}, 24, 43.2, 15.12);
}

TEST(BackdropLayout, ClampsAndRounds)
{
    struct Row {
        const char* what;
        Backdrop backdrop;
        Size image;
        double scale;
        Size canvas;
        Point origin;
        double corner, blur, offset;
    };
    const Row rows[] = {
        {"scale 0.5 counts as 1", backdrop(10, 4, 0, Backdrop::Aspect::free), {100, 60}, 0.5, {120, 80}, {10, 10}, 4, 0, 0},
        {"negative padding", backdrop(-10, 0, 1), {100, 60}, 1, {100, 60}, {0, 0}, 0, 0, 0},
        {"padding above 200", backdrop(250, 0, 0), {100, 60}, 1, {500, 460}, {200, 200}, 0, 0, 0},
        {"padding 0: no shadow", backdrop(0, 0, 1), {100, 60}, 2, {100, 60}, {0, 0}, 0, 0, 0},
        {"widened to 16:9", backdrop(10, 0, 0, Backdrop::Aspect::landscape169), {100, 100}, 1, {213, 120}, {57, 10}, 0, 0, 0},
        {"square, no padding", backdrop(0, 0, 0, Backdrop::Aspect::square), {300, 100}, 1, {300, 300}, {0, 100}, 0, 0, 0},
        {"corner radius capped by the picture", backdrop(0, 1000, 0), {100, 60}, 1, {100, 60}, {0, 0}, 30, 0, 0},
        {"negative corner radius", backdrop(0, -5, 0), {100, 60}, 1, {100, 60}, {0, 0}, 0, 0, 0},
        {"shadow 5 acts as 1", backdrop(100, 0, 5), {100, 60}, 1, {300, 260}, {100, 100}, 0, 36, 12.6},
        {"narrow margin limits the blur", backdrop(10, 0, 1), {100, 60}, 1, {120, 80}, {10, 10}, 0, 8, 2.8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        expectLayout(BackdropLayout::of(row.backdrop, row.image, row.scale), row.canvas, row.origin, row.corner,
                     row.blur, row.offset);
    }
}

Bitmap halves(Rgba left, Rgba right)
{
    Bitmap picture(96, 40, left);
    for (int y = 0; y < 40; ++y)
        for (int x = 48; x < 96; ++x)
            picture.set(x, y, right);
    return picture;
}

TEST(BackdropColors, DominantColour)
{
    EXPECT_EQ(BackdropColors::dominantColor(halves({255, 0, 0, 255}, {0, 0, 255, 255})), 0x0000FFu);
    EXPECT_EQ(BackdropColors::dominantColor(Bitmap(30, 30, {0, 0, 0, 0})), 0x86A8E7u);
    EXPECT_EQ(BackdropColors::dominantColor(Bitmap(30, 30, {200, 10, 10, 127})), 0x86A8E7u);
    EXPECT_EQ(BackdropColors::dominantColor(Bitmap()), 0x86A8E7u);
    EXPECT_EQ(BackdropColors::dominantColor(Bitmap(1, 1, {18, 52, 86, 255})), 0x123456u);

    // The bin's average, not its centre: two shades in one bin.
    Bitmap shades(48, 48, {100, 100, 100, 255});
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            shades.set(x, y, {110, 101, 96, 255});
    EXPECT_EQ(BackdropColors::dominantColor(shades), 0x696462u);

    // The fuller bin wins over the lower one.
    Bitmap mostlyRed(48, 48, {255, 0, 0, 255});
    for (int x = 0; x < 10; ++x)
        mostlyRed.set(x, 0, {0, 0, 255, 255});
    EXPECT_EQ(BackdropColors::dominantColor(mostlyRed), 0xFF0000u);
}

TEST(BackdropColors, GradientFromOneColour)
{
    EXPECT_EQ(BackdropColors::gradient(0xFF0000), (Backdrop::Gradient{"", {0xFF8080, 0x7F0000}, 45}));
    EXPECT_EQ(BackdropColors::gradient(0x000000), (Backdrop::Gradient{"", {0x808080, 0x000000}, 45}));
}

TEST(BackdropColors, GradientLine)
{
    const auto expectLine = [](double angle, Size size, Point start, Point end) {
        const auto [a, b] = BackdropColors::gradientLine(angle, size);
        EXPECT_NEAR(a.x, start.x, 1e-9);
        EXPECT_NEAR(a.y, start.y, 1e-9);
        EXPECT_NEAR(b.x, end.x, 1e-9);
        EXPECT_NEAR(b.y, end.y, 1e-9);
    };
    expectLine(0, {200, 100}, {0, 50}, {200, 50});
    expectLine(90, {200, 100}, {100, 0}, {100, 100});
    expectLine(180, {200, 100}, {200, 50}, {0, 50});
    expectLine(45, {100, 100}, {0, 0}, {100, 100});
}

} // namespace
} // namespace quillmere
