#include "app/imaging/AnnotationRenderer.h"
#include "app/imaging/ImageFilters.h"

#include <QPainter>
#include <QWidget>

#include <functional>
#include <QRandomGenerator>
#include <gtest/gtest.h>


namespace quillmere {
namespace {

using Shape = Annotation::Shape;

QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Every pixel a different-ish colour, so a copy shows where it came from.
QImage noise(int w, int h, quint32 seed = 7)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

Annotation mark(Shape shape, DocumentColor color = {1, 0, 0, 1}, double width = 4)
{
    return Annotation{Uuid::random(), std::move(shape), color, width};
}

QImage rendered(const QImage& picture, const std::vector<Annotation>& marks)
{
    const auto out = AnnotationRenderer::of(picture).render(marks);
    EXPECT_TRUE(out);
    return out ? *out : QImage();
}

struct Probe {
    QPoint at;
    QRgb expected;
    int tolerance = 2;
};

void expectPixels(const QImage& image, const std::vector<Probe>& probes, const char* what)
{
    for (const Probe& p : probes) {
        const QRgb got = image.pixel(p.at);
        const bool close = std::abs(qRed(got) - qRed(p.expected)) <= p.tolerance
            && std::abs(qGreen(got) - qGreen(p.expected)) <= p.tolerance
            && std::abs(qBlue(got) - qBlue(p.expected)) <= p.tolerance && qAlpha(got) == qAlpha(p.expected);
        EXPECT_TRUE(close) << what << " at (" << p.at.x() << ", " << p.at.y() << "): got " << std::hex << got
                           << ", expected " << p.expected;
    }
}

QRgb dimmed(QRgb c)
{
    const auto d = [](int v) { return static_cast<int>(std::lround(v * 0.45)); };
    return qRgb(d(qRed(c)), d(qGreen(c)), d(qBlue(c)));
}

TEST(AnnotationRenderer, ProbedPixels)
{
    const QRgb grey = qRgb(200, 180, 160);
    const QImage plain = filled(300, 200, grey);
    const QImage busy = noise(300, 200);
    const DocumentColor red{1, 0, 0, 1}, blue{0, 0, 1, 1};

    struct Case {
        const char* what;
        QImage picture;
        std::vector<Annotation> marks;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"nothing drawn", busy, {}, {{{0, 0}, busy.pixel(0, 0), 0}, {{299, 199}, busy.pixel(299, 199), 0}}},
        {"an arrow stays sharp over a pixelate listed after it",
         busy,
         {mark({Shape::Arrow{{20, 100}, {280, 100}}}, blue, 6), mark({Shape::Pixelate{makeRect(0, 0, 300, 200)}})},
         {{{100, 100}, qRgb(0, 0, 255)}, {{150, 101}, qRgb(0, 0, 255)}}},
        {"inside a spotlight untouched, outside dimmed by 55 %",
         plain,
         {mark({Shape::Spotlight{makeRect(50, 50, 100, 80)}})},
         {{{100, 90}, grey, 0}, {{10, 10}, dimmed(grey)}, {{200, 150}, dimmed(grey)}}},
        {"two overlapping spotlights: the overlap stays bright",
         plain,
         {mark({Shape::Spotlight{makeRect(50, 50, 100, 80)}}), mark({Shape::Spotlight{makeRect(100, 60, 100, 80)}})},
         {{{125, 90}, grey, 0}, {{60, 60}, grey, 0}, {{190, 130}, grey, 0}, {{250, 20}, dimmed(grey)}}},
        {"a rectangle over the shade keeps its colour",
         plain,
         {mark({Shape::Rectangle{makeRect(200, 20, 60, 60)}}, red, 6), mark({Shape::Spotlight{makeRect(10, 10, 50, 50)}})},
         {{{200, 50}, qRgb(255, 0, 0)}, {{230, 50}, dimmed(grey)}}},
        {"a yellow highlighter multiplies white to (255, 255, 153), black stays black",
         [] {
             QImage image = filled(300, 200, Qt::white);
             QPainter(&image).fillRect(140, 90, 20, 20, Qt::black);
             return image;
         }(),
         {mark({Shape::Highlighter{{{20, 100}, {280, 100}}}}, {1, 1, 0, 1}, 4)},
         {{{60, 100}, qRgb(255, 255, 153)}, {{60, 107}, qRgb(255, 255, 153)}, {{150, 100}, qRgb(0, 0, 0)},
          {{60, 120}, qRgb(255, 255, 255), 0}}},
        {"a self-crossing highlighter is blended once",
         filled(300, 200, Qt::white),
         {mark({Shape::Highlighter{{{20, 100}, {280, 100}, {150, 20}, {150, 180}}}}, {1, 1, 0, 1}, 4)},
         {{{150, 100}, qRgb(255, 255, 153)}}},
        {"a translucent pen crossing itself is blended once",
         filled(300, 200, Qt::white),
         {mark({Shape::Pen{{{20, 100}, {280, 100}, {150, 20}, {150, 180}}}}, {0, 0, 0, 0.5}, 6)},
         {{{150, 100}, qRgb(128, 128, 128)}, {{60, 100}, qRgb(128, 128, 128)}}},
        {"counter radii 14, 18 and 36 for widths 2, 4 and 8",
         plain,
         {mark({Shape::Counter{{40, 100}, 1}}, blue, 2), mark({Shape::Counter{{110, 100}, 2}}, blue, 4),
          mark({Shape::Counter{{220, 100}, 3}}, blue, 8)},
         {{{40 - 12, 100}, qRgb(0, 0, 255)}, {{40 - 16, 100}, grey, 0}, {{110 + 16, 100}, qRgb(0, 0, 255)},
          {{110 + 20, 100}, grey, 0}, {{220, 100 - 34}, qRgb(0, 0, 255)}, {{220, 100 - 38}, grey, 0}}},
        {"a pen of one point is a round dot of its width",
         plain,
         {mark({Shape::Pen{{{100, 100}}}}, red, 10)},
         {{{100, 100}, qRgb(255, 0, 0)}, {{102, 102}, qRgb(255, 0, 0)}, {{104, 104}, grey, 0}, {{106, 100}, grey, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage out = rendered(c.picture, c.marks);
        ASSERT_EQ(out.size(), c.picture.size());
        EXPECT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
        expectPixels(out, c.probes, c.what);
    }
}

TEST(AnnotationRenderer, PixelateCellsAndBlurSigmaFollowThePictureSize)
{
    EXPECT_EQ(AnnotationRenderer::pixelateCell({1800, 1000}), 20);
    EXPECT_EQ(AnnotationRenderer::pixelateCell({600, 400}), 10);
    EXPECT_EQ(AnnotationRenderer::blurSigma({2400, 1000}), 20);
    EXPECT_EQ(AnnotationRenderer::blurSigma({600, 400}), 8);

    // Cells of 20 laid from the bottom-left corner: the same colour within
    // a cell, another colour in the next one.
    const QImage picture = noise(1800, 1000);
    const auto cells = AnnotationRenderer::pixelate(picture);
    ASSERT_TRUE(cells);
    for (const QPoint cell : {QPoint(0, 0), QPoint(20, 40), QPoint(1780, 980), QPoint(900, 500)}) {
        const QRgb colour = cells->pixel(cell);
        for (const QPoint d : {QPoint(19, 0), QPoint(0, 19), QPoint(19, 19), QPoint(7, 11)})
            EXPECT_EQ(cells->pixel(cell + d), colour) << cell.x() << "," << cell.y();
        if (cell.x() + 20 < 1800) {
            EXPECT_NE(cells->pixel(cell + QPoint(20, 0)), colour);
        }
    }
    // A cell is the average of its pixels.
    QImage halves = filled(200, 100, Qt::black);
    QPainter(&halves).fillRect(0, 0, 5, 100, Qt::white);
    EXPECT_EQ(qRed(AnnotationRenderer::pixelate(halves)->pixel(3, 50)), 128);
    // An uneven height leaves the partial row of cells at the top.
    const auto uneven = AnnotationRenderer::pixelate(noise(100, 95));
    EXPECT_EQ(uneven->pixel(0, 4), uneven->pixel(0, 0));
    EXPECT_NE(uneven->pixel(0, 5), uneven->pixel(0, 4));
    EXPECT_EQ(uneven->pixel(0, 5), uneven->pixel(0, 14));
}

TEST(AnnotationRenderer, BlurMarksShowTheBlurredCopyInsideTheirRoundedRectangle)
{
    // A step edge in the middle of a 600-pixel picture blurs with sigma 8,
    // one in a 2400-pixel picture with sigma 20.
    for (const int width : {600, 2400}) {
        QImage step = filled(width, 60, Qt::black);
        QPainter(&step).fillRect(width / 2, 0, width / 2, 60, Qt::white);
        const double sigma = AnnotationRenderer::blurSigma(step.size());
        const QImage out = rendered(step, {mark({Shape::Blur{makeRect(0, 0, width, 60)}})});
        const auto level = [&](int dx) { return qRed(out.pixel(width / 2 + dx, 30)) / 255.0; };
        // Φ(1) = 0.84 one sigma into the white side, Φ(-1) = 0.16 one sigma out.
        EXPECT_NEAR(level(static_cast<int>(sigma)), 0.84, 0.05) << width;
        EXPECT_NEAR(level(-static_cast<int>(sigma) - 1), 0.16, 0.05) << width;
        EXPECT_NEAR(level(-width / 2 + 1), 0, 0.01) << "the corner is rounded but the edges are not darkened";
    }
    // Outside the rounded corner the picture is untouched.
    const QImage busy = noise(300, 200);
    const QImage out = rendered(busy, {mark({Shape::Blur{makeRect(50, 50, 100, 100)}})});
    EXPECT_EQ(out.pixel(50, 50), busy.pixel(50, 50));
    EXPECT_EQ(out.pixel(49, 100), busy.pixel(49, 100));
    EXPECT_NE(out.pixel(100, 100), busy.pixel(100, 100));
}

TEST(AnnotationRenderer, TextShadowsContrastWithTheText)
{
    // On mid grey, only the shadow can make the red channel lighter around
    // black text, or darker around yellow text.
    const QImage grey = filled(300, 120, qRgb(128, 128, 128));
    struct Case {
        DocumentColor color;
        QColor shadow;
    };
    for (const Case& c : {Case{{0, 0, 0, 1}, Qt::white}, Case{{1, 0.8, 0, 1}, Qt::black}}) {
        EXPECT_EQ(AnnotationRenderer::contrasting(c.color), c.shadow);
        const QImage out = rendered(grey, {mark({Shape::Text{{20, 20}, "HHHH", 60}}, c.color)});
        int lighter = 0, darker = 0;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                lighter += qRed(out.pixel(x, y)) > 136;
                darker += qRed(out.pixel(x, y)) < 120;
            }
        }
        if (c.shadow == Qt::white)
            EXPECT_GT(lighter, 300) << "black text casts a white shadow";
        else
            EXPECT_GT(darker, 300) << "yellow text casts a black shadow";
    }
}

TEST(AnnotationRenderer, RetextTailIsCopiedFromThePicture)
{
    const QImage busy = noise(300, 100);
    Annotation::Retext r;
    r.line = makeRect(20, 40, 90, 20);
    r.cover = makeRect(18, 36, 100, 28);
    for (int i = 0; i < 3; ++i)
        r.chars.push_back(makeRect(20 + 30 * i, 40, 30, 20));
    r.original = "abc";
    r.text = "ac"; // the b is removed: the c moves left over its place
    r.fontSize = 18;
    r.fill = {1, 1, 1, 1};
    r.ink = {0, 0, 0, 1};
    r.offset = {0, 5};
    const QImage out = rendered(busy, {mark({r})});
    // The tail area is x 80…118, y 36…64, drawn with its top-left at (50, 41).
    for (const QPoint p : {QPoint(0, 0), QPoint(10, 3), QPoint(37, 22), QPoint(20, 27)})
        EXPECT_EQ(out.pixel(QPoint(50, 41) + p), busy.pixel(QPoint(80, 36) + p)) << p.x() << "," << p.y();
    // The cover, from the removed character's start less a margin of 1, is
    // filled where the moved tail does not reach; the head keeps its pixels.
    EXPECT_EQ(out.pixel(60, 38), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(100, 50), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(49, 50), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(48, 50), busy.pixel(48, 50));
    EXPECT_EQ(out.pixel(30, 50), busy.pixel(30, 50));
}

// Pixels the mark changed that lie outside its painted area.
int strayPixels(const QImage& before, const QImage& after, const Rect& painted)
{
    const QRectF picture(QPointF(0, 0), QSizeF(before.size()));
    const QRect area = isNull(painted)
        ? QRect()
        : (QRectF(painted.origin.x, painted.origin.y, painted.size.width, painted.size.height) & picture).toAlignedRect();
    int stray = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y) && !area.contains(x, y))
                ++stray;
        }
    }
    return stray;
}

TEST(AnnotationRenderer, EachMarkChangesOnlyItsPaintedArea)
{
    const QImage picture = filled(320, 240, qRgb(90, 120, 150));
    const AnnotationRenderer renderer = AnnotationRenderer::of(picture);
    Annotation::Retext retext;
    retext.line = makeRect(20, 40, 60, 20);
    retext.cover = makeRect(18, 36, 66, 28);
    retext.original = "abc";
    retext.text = "a much longer line";
    retext.fontSize = 18;
    retext.fill = {1, 1, 1, 1};
    const Annotation marks[] = {
        mark({Shape::Arrow{{20, 200}, {300, 30}}}, {1, 0, 0, 1}, 4),
        mark({Shape::Line{{10, 10}, {300, 12}}}, {1, 0, 0, 1}, 9),
        mark({Shape::Rectangle{makeRect(40, 40, 100, 60)}}, {1, 0, 0, 1}, 8),
        mark({Shape::Ellipse{makeRect(40, 40, 200, 160)}}, {1, 0, 0, 1}, 8),
        mark({Shape::Pen{{{30, 30}, {60, 90}, {200, 40}, {35, 32}}}}, {1, 0, 0, 0.5}, 8),
        mark({Shape::Highlighter{{{30, 120}, {120, 200}, {250, 120}}}}, {1, 1, 0, 1}, 6),
        mark({Shape::Text{{40, 80}, "Shadowed words", 30}}, {0, 0, 0, 1}, 4),
        mark({Shape::Counter{{160, 120}, 42}}, {0, 0, 1, 1}, 8),
        mark({Shape::Pixelate{makeRect(10.5, 10.5, 80, 60)}}),
        mark({Shape::Blur{makeRect(100, 100, 60, 60)}}),
        mark({retext}),
    };
    for (const Annotation& m : marks) {
        SCOPED_TRACE(std::string(Shape::name(m.shape.kind())));
        const QImage out = *renderer.render({m});
        EXPECT_EQ(strayPixels(picture, out, renderer.paintedArea(m)), 0);
    }
    // The arrow's head reaches further than its bounds say.
    const Annotation arrow = mark({Shape::Arrow{{20, 120}, {300, 120}}}, {1, 0, 0, 1}, 4);
    EXPECT_GT(strayPixels(picture, *renderer.render({arrow}), arrow.bounds(renderer.text())), 0);
}

TEST(AnnotationRenderer, ExtremeGeometryLeavesThePictureBesideItUntouched)
{
    const QImage picture = noise(400, 300, 11);
    const AnnotationRenderer renderer = AnnotationRenderer::of(picture);

    // An ellipse two million pixels wide around the picture: its outline
    // passes far outside, nothing changes.
    const Annotation around = mark({Shape::Ellipse{makeRect(-1e6, -1e6, 2e6 + 400, 2e6 + 300)}}, {1, 0, 0, 1}, 8);
    EXPECT_EQ(*renderer.render({around}), picture);

    // The same ellipse moved so its outline crosses the picture: only a band
    // about the outline changes.
    const Annotation crossing = mark({Shape::Ellipse{makeRect(200, -1e6, 2e6, 2e6)}}, {1, 0, 0, 1}, 8);
    const QImage crossed = *renderer.render({crossing});
    EXPECT_NE(crossed.pixel(200, 150), picture.pixel(200, 150));
    EXPECT_EQ(crossed.pixel(190, 150), picture.pixel(190, 150));
    EXPECT_EQ(crossed.pixel(210, 150), picture.pixel(210, 150));

    // A pen wandering through 20,000 points in one corner.
    std::vector<Point> points;
    QRandomGenerator random(3);
    for (int i = 0; i < 20000; ++i)
        points.push_back({10 + random.bounded(60.0), 10 + random.bounded(60.0)});
    const Annotation pen = mark({Shape::Pen{points}}, {0, 0, 1, 1}, 3);

    // A hundred thousand characters at 4,096 pixels, starting left of the picture.
    const Annotation text = mark({Shape::Text{{-3e5, -1000}, std::string(100000, 'W'), 4096}}, {0, 1, 0, 1});

    const std::vector<Annotation> far = {
        pen,
        text,
        mark({Shape::Rectangle{makeRect(-1e12, -1e12, 2e12, 1e12 + 200)}}, {1, 0, 0, 1}, 10),
        mark({Shape::Line{{-1e15, 250}, {1e15, 251}}}, {1, 0, 0, 1}, 4),
        mark({Shape::Arrow{{-1e9, -1e9}, {100, 100}}}, {1, 0, 0, 1}, 1e6),
        mark({Shape::Counter{{1e8, 1e8}, 7}}, {1, 0, 0, 1}, 1e7),
        mark({Shape::Blur{makeRect(-1e9, 280, 2e9, 1e9)}}),
        mark({Shape::Spotlight{makeRect(-1e12, -1e12, 2e12, 2e12)}}),
        mark({Shape::Highlighter{{{-1e9, 5}, {1e9, 5}}}}, {1, 1, 0, 1}, 1),
    };
    for (const Annotation& m : far) {
        SCOPED_TRACE(std::string(Shape::name(m.shape.kind())));
        const auto out = renderer.render({m});
        ASSERT_TRUE(out);
        EXPECT_EQ(strayPixels(picture, *out, renderer.paintedArea(m)), 0);
    }
    // The wandering pen stays in its corner; the huge text covers the top.
    const QImage penned = *renderer.render({pen});
    EXPECT_EQ(penned.pixel(200, 200), picture.pixel(200, 200));
    EXPECT_NE(penned, picture);
    // The spotlight covering everything dims nothing.
    EXPECT_EQ(*renderer.render({far[7]}), picture);
    // A rectangle whose edge runs along y = 200 draws just that edge.
    const QImage edged = *renderer.render({far[2]});
    EXPECT_NE(edged.pixel(200, 200), picture.pixel(200, 200));
    EXPECT_EQ(edged.pixel(200, 150), picture.pixel(200, 150));
}

TEST(AnnotationRenderer, HugeTextIsDrawnWhereItShows)
{
    // Text beyond the rasteriser's sizes is drawn scaled up from a smaller
    // size; of a long line only the glyphs that show are drawn.
    const QImage white = filled(400, 300, Qt::white);
    const auto redPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(255, 0, 0);
        return count;
    };
    std::string blocks; // full blocks leave no gap for the picture to fall in
    for (int i = 0; i < 100000; ++i)
        blocks += "\u2588";
    for (const auto& [text, origin] : {std::pair{std::string("W"), Point{0, -2000}}, std::pair{blocks, Point{-3e6, -2000}}}) {
        SCOPED_TRACE(text.size());
        const QImage out = rendered(white, {mark({Shape::Text{origin, text, 4096}}, {1, 0, 0, 1})});
        EXPECT_GT(redPixels(out), 1000);
    }
}

TEST(AnnotationRenderer, DrawAllIntoAScaledPainterMatchesTheRender)
{
    // The canvas draws into its own painter, scaled: the marks land where
    // the render puts them.
    const QImage picture = filled(200, 100, Qt::white);
    const AnnotationRenderer renderer = AnnotationRenderer::of(picture);
    const std::vector<Annotation> marks = {mark({Shape::Rectangle{makeRect(20, 20, 60, 40)}}, {1, 0, 0, 1}, 4),
                                           mark({Shape::Spotlight{makeRect(100, 10, 80, 80)}})};
    QImage view(400, 200, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    {
        QPainter painter(&view);
        painter.scale(2, 2);
        renderer.drawAll(marks, painter);
    }
    const QImage out = *renderer.render(marks);
    for (const QPoint p : {QPoint(20, 40), QPoint(50, 40), QPoint(140, 50), QPoint(5, 95)}) {
        const QRgb a = out.pixel(p), b = view.pixel(p * 2 + QPoint(1, 1));
        EXPECT_NEAR(qRed(a), qRed(b), 3) << p.x() << "," << p.y();
        EXPECT_NEAR(qGreen(a), qGreen(b), 3) << p.x() << "," << p.y();
    }
}

// Draws the marks the way the canvas does, from its own paint event.
class MarksWidget : public QWidget {
public:
    MarksWidget(const AnnotationRenderer& renderer, const std::vector<Annotation>& marks)
        : renderer_(renderer), marks_(marks)
    {
        resize(renderer.image().size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), renderer_.image());
        renderer_.drawAll(marks_, painter);
    }

private:
    const AnnotationRenderer& renderer_;
    const std::vector<Annotation>& marks_;
};

TEST(AnnotationRenderer, DrawAllHonoursThePaintersPixelRatio)
{
    // Painters that already carry a pixel ratio: every mark lands where the
    // render puts it, the far corner's as much as the near one's.
    const QImage picture = filled(200, 100, Qt::white);
    const AnnotationRenderer renderer = AnnotationRenderer::of(picture);
    const std::vector<Annotation> marks = {
        mark({Shape::Rectangle{makeRect(10, 10, 40, 30)}}, {1, 0, 0, 1}, 4),
        mark({Shape::Pen{{{120, 20}, {180, 20}, {180, 40}}}}, {0, 0, 1, 1}, 6),
        mark({Shape::Highlighter{{{20, 80}, {90, 80}}}}, {0, 1, 0, 1}, 3),
        mark({Shape::Counter{{170, 80}, 1}}, {1, 0, 0, 1}, 4)};
    const QImage expected = *renderer.render(marks);

    struct Case {
        const char* name;
        std::function<QImage()> draw;
        double pixelsPerPicturePixel;
    };
    const auto ratioTwo = [](QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        return image;
    };
    const std::vector<Case> cases = {
        {"image at ratio 2", [&] {
             QImage view = ratioTwo({400, 200});
             QPainter painter(&view);
             renderer.drawAll(marks, painter);
             return view;
         }, 2},
        {"image at ratio 2, scaled by a half", [&] {
             QImage view = ratioTwo({200, 100});
             QPainter painter(&view);
             painter.scale(0.5, 0.5);
             renderer.drawAll(marks, painter);
             return view;
         }, 1},
        {"widget rendered at ratio 2", [&] {
             MarksWidget widget(renderer, marks);
             QImage view = ratioTwo({400, 200});
             widget.render(&view);
             return view;
         }, 2},
    };
    const std::vector<QPoint> probes = {{10, 25}, {30, 10}, {150, 20}, {180, 30}, {50, 80}, {170, 80}, {100, 50}};
    for (const Case& c : cases) {
        const QImage view = c.draw();
        for (const QPoint p : probes) {
            const double k = c.pixelsPerPicturePixel;
            const QPoint at(static_cast<int>(p.x() * k + (k > 1 ? 1 : 0)), static_cast<int>(p.y() * k + (k > 1 ? 1 : 0)));
            const QRgb a = expected.pixel(p), b = view.pixel(at);
            EXPECT_NEAR(qRed(a), qRed(b), 40) << c.name << " at " << p.x() << "," << p.y();
            EXPECT_NEAR(qGreen(a), qGreen(b), 40) << c.name << " at " << p.x() << "," << p.y();
            EXPECT_NEAR(qBlue(a), qBlue(b), 40) << c.name << " at " << p.x() << "," << p.y();
        }
    }
}

} // namespace
} // namespace quillmere
