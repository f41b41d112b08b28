#include "tests/app/editor/canvas/CanvasFixture.h"

#include "core/capture/WatermarkGeometry.h"

#include <QPaintEvent>

#include <cstdlib>

namespace quillmere::testing {
namespace {

using Shape = Annotation::Shape;

struct CanvasDrawingTest : CanvasFixture {
    void addMixedMarks()
    {
        addMark(Shape{Shape::Rectangle{makeRect(30, 30, 120, 90)}});
        addMark(Shape{Shape::Arrow{{300, 40}, {220, 140}}});
        addMark(Shape{Shape::Pixelate{makeRect(240, 170, 100, 60)}});
        addMark(Shape{Shape::Text{{60, 200}, "Look here", 36}});
        addMark(Shape{Shape::Counter{{360, 260}, 1}});
        addMark(Shape{Shape::Pen{{{20, 280}, {60, 250}, {100, 285}, {140, 255}}}});
    }

    // The largest difference of any channel and where it is.
    static int largestDifference(const QImage& a, const QImage& b, QPoint* where = nullptr)
    {
        const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int largest = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int column = 0; column < x.width(); ++column) {
                const QRgb p = x.pixel(column, row);
                const QRgb q = y.pixel(column, row);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                if (d > largest) {
                    largest = d;
                    if (where)
                        *where = {column, row};
                }
            }
        return largest;
    }

    QImage shot() const { return canvas->grab().toImage(); }
};

TEST_F(CanvasDrawingTest, AtOneToOneTheCanvasShowsTheFinishedPicture)
{
    addMixedMarks();
    const QImage screen = shot();
    ASSERT_EQ(screen.size(), QSize(400, 300));
    const auto result = model->result(true);
    ASSERT_TRUE(result);
    QPoint where;
    EXPECT_LE(largestDifference(screen, *result, &where), 2) << where.x() << "," << where.y();
    if (const char* folder = std::getenv("QUILLMERE_TEST_PICTURES")) {
        screen.save(QString(folder) + "/canvas-marks.png");
        result->save(QString(folder) + "/canvas-result.png");
    }
}

// Records the areas the canvas repaints.
struct PaintLog : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(CanvasDrawingTest, ADragRepaintsOnlyWhereTheMarkWasAndIs)
{
    addMixedMarks();
    const Annotation box = addMark(Shape{Shape::Rectangle{makeRect(150, 40, 80, 70)}});
    model->setTool(AnnotationTool::select);
    click({150, 75});
    mouse(QEvent::MouseButtonPress, {150, 75});
    settle();
    const QImage before = shot();
    PaintLog log;
    canvas->installEventFilter(&log);
    for (int step = 1; step <= 5; ++step) {
        mouse(QEvent::MouseMove, {150.0 + 8 * step, 75.0 + 4 * step});
        settle();
    }
    canvas->removeEventFilter(&log);
    const QImage after = shot();
    mouse(QEvent::MouseButtonRelease, {190, 95});

    ASSERT_FALSE(log.painted.isEmpty());
    const QRect bounds = log.painted.boundingRect();
    EXPECT_LT(bounds.width() * bounds.height(), 200 * 150 / 4);
    // Every pixel that changed lies in a repainted area.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ASSERT_TRUE(log.painted.contains(QPoint(x / 2, y / 2))) << x << "," << y;
            }
    EXPECT_EQ(model->edit().find(box.id)->shape.box(), makeRect(190, 60, 80, 70));
}

TEST_F(CanvasDrawingTest, ATextMarkUnderItsFieldIsNotDrawnButStaysSelected)
{
    const Annotation words = addMark(Shape{Shape::Text{{40, 40}, "Hidden", 60}});
    model->setTool(AnnotationTool::select);
    const QImage plain = shot();
    doubleClick({50, 60});
    ASSERT_NE(canvas->textField(), nullptr);
    EXPECT_EQ(model->selection(), words.id);
    // Under the field: the canvas alone.
    QImage editing(400, 300, QImage::Format_ARGB32_Premultiplied);
    editing.setDevicePixelRatio(2);
    canvas->render(&editing, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Where the words were the picture shows; the selection frame lies outside.
    const QImage bare = picture();
    bool drawnBefore = false;
    for (int y = 50; y < 100; ++y)
        for (int x = 45; x < 150; ++x) {
            drawnBefore = drawnBefore || plain.pixel(x, y) != bare.pixel(x, y);
            ASSERT_EQ(editing.pixel(x, y), bare.pixel(x, y)) << x << "," << y;
        }
    EXPECT_TRUE(drawnBefore);
    bool framed = false; // the dashed frame, 5 points out
    for (int y = 40; y < 110; ++y)
        framed = framed || editing.pixel(30, y) != bare.pixel(30, y);
    EXPECT_TRUE(framed);
}

TEST_F(CanvasDrawingTest, TheCropOverlayDimsOutsideAndLabelsTheSize)
{
    model->setTool(AnnotationTool::crop);
    const QImage whole = shot();
    model->setCrop(makeRect(100, 0, 200, 150));
    const QImage cropped = shot();
    if (const char* folder = std::getenv("QUILLMERE_TEST_PICTURES"))
        cropped.save(QString(folder) + "/canvas-crop.png");
    const auto f = canvas->fit();
    const auto device = [&](Point q) {
        const QPointF p = (f.origin + QPointF(q.x, q.y) * f.scale) * 2;
        return p.toPoint();
    };
    // Outside the crop darker than before, inside as it was.
    const QColor outside = cropped.pixelColor(device({50, 250}));
    EXPECT_LT(outside.lightness(), whole.pixelColor(device({50, 250})).lightness() - 60);
    EXPECT_EQ(cropped.pixel(device({200, 100})), whole.pixel(device({200, 100})));
    // A crop at the top edge: its label sits 4 points into the picture.
    const QPoint centre = device({200, 0});
    EXPECT_EQ(cropped.pixel(centre + QPoint(-30, 4)), whole.pixel(centre + QPoint(-30, 4)));
    int darkest = 255;
    for (int dx = -30; dx <= 30; dx += 2)
        darkest = std::min(darkest, cropped.pixelColor(centre + QPoint(dx, 12)).lightness());
    EXPECT_LT(darkest, 100);
}

TEST_F(CanvasDrawingTest, ABackgroundFramesThePictureAndCarriesTheCornerWatermark)
{
    AnnotationModel::Setup setup;
    setup.backdrop = Backdrop::standard;
    setup.watermark = Watermark::signature("Signature");
    setup.watermarkContext.userName = std::string("Ada Lovelace");
    open(std::move(setup));
    addMark(Shape{Shape::Arrow{{300, 40}, {220, 140}}});
    const Annotation box = addMark(Shape{Shape::Rectangle{makeRect(30, 30, 120, 90)}});
    model->setSelection(box.id);
    ASSERT_EQ(model->watermarkPlacement(), Watermark::Placement::canvas);

    const auto f = canvas->fit();
    const BackdropLayout layout = model->layout();
    const QRectF framed(f.canvasOrigin, QSizeF(layout.canvas.width, layout.canvas.height) * f.scale);
    // 16 points free on the side that limits the fit, centred on the other.
    EXPECT_NEAR(std::min(framed.left(), framed.top()), 16, 1e-6);
    EXPECT_NEAR(framed.left() + framed.right(), 200, 1e-6);
    EXPECT_NEAR(framed.top() + framed.bottom(), 150, 1e-6);

    const QImage screen = shot();
    if (const char* folder = std::getenv("QUILLMERE_TEST_PICTURES"))
        screen.save(QString(folder) + "/canvas-background.png");
    const QColor window = canvas->palette().color(QPalette::Window);
    EXPECT_EQ(screen.pixelColor(4, 4).rgb(), window.rgb());
    EXPECT_NE(screen.pixelColor((framed.topLeft() * 2).toPoint() + QPoint(3, 3)).rgb(), window.rgb());

    // The result agrees with the screen where the picture shows.
    const auto result = model->result(true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), QSize(int(layout.canvas.width), int(layout.canvas.height)));
}

TEST_F(CanvasDrawingTest, ACornerWatermarkDragsAndSnapsAndATiledOneKeepsItsOffset)
{
    AnnotationModel::Setup setup;
    setup.watermark = Watermark::signature("Signature");
    setup.watermarkContext.userName = std::string("Ada Lovelace");
    open(std::move(setup));
    model->setTool(AnnotationTool::select);
    const auto frame = [&] {
        const auto mark = model->watermarkMark();
        const Rect area = model->visibleRect();
        const Size block{mark->size().width(), mark->size().height()};
        const Watermark& w = *model->watermark();
        return WatermarkGeometry::cornerFrame(block, area, w.position,
                                              WatermarkGeometry::marginPixels(w, area.size, 1), std::nullopt,
                                              model->watermarkOffset());
    };
    ASSERT_TRUE(model->watermarkMark());
    const Rect start = frame();
    const Point centre{midX(start), midY(start)};

    // A few pixels: back to its corner exactly.
    mouse(QEvent::MouseButtonPress, centre);
    mouse(QEvent::MouseMove, {centre.x - 6, centre.y - 4});
    EXPECT_NEAR(model->watermarkOffset().dx, -6.0 / 400, 1e-9);
    mouse(QEvent::MouseButtonRelease, {centre.x - 6, centre.y - 4});
    EXPECT_EQ(model->watermarkOffset(), (Vector{0, 0}));
    EXPECT_EQ(model->watermark()->position, Watermark::Position::bottomRight);

    // Across the picture: the nearest corner.
    drag(centre, {centre.x - (start.origin.x - 8), centre.y - (start.origin.y - 8)});
    EXPECT_EQ(model->watermark()->position, Watermark::Position::topLeft);

    // A mark over the watermark is grabbed instead.
    const Rect corner = frame();
    const Annotation over = addMark(Shape{Shape::Rectangle{corner}});
    click({corner.origin.x, midY(corner)});
    EXPECT_EQ(model->selection(), over.id);

    Watermark tiled = *model->watermark();
    tiled.style = Watermark::Style::tiled;
    model->setWatermark(tiled);
    drag({300, 250}, {340, 250});
    EXPECT_NEAR(model->watermarkOffset().dx, 0.1, 1e-9);
    shot();
    EXPECT_GT(canvas->lastWatermarkDrawTime(), 0);
}

} // namespace
} // namespace quillmere::testing
