#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "tests/app/base/ShellFixture.h"
#include "tests/app/editor/ModelFixture.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::boxShape;
using testing::plainPicture;

const QColor kPicture(40, 160, 90);
const QColor kFill(0x33, 0x66, 0xCC);

bool near(QColor a, QColor b, int within = 12)
{
    return std::abs(a.red() - b.red()) <= within && std::abs(a.green() - b.green()) <= within
        && std::abs(a.blue() - b.blue()) <= within;
}

// Whether any pixel of the area differs between the two pictures.
bool differsIn(const QImage& a, const QImage& b, QRect area)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = area.top(); row <= area.bottom(); ++row)
        for (int column = area.left(); column <= area.right(); ++column)
            if (x.pixel(column, row) != y.pixel(column, row))
                return true;
    return false;
}

Backdrop padded()
{
    Backdrop backdrop;
    backdrop.fill = Backdrop::Fill::solid(0x3366CC);
    backdrop.padding = 64;
    backdrop.cornerRadius = 0;
    backdrop.shadow = 0;
    return backdrop;
}

Watermark corner()
{
    Watermark mark = Watermark::signature("Ada Lovelace");
    mark.text = "Confidential {size}";
    mark.style = Watermark::Style::corner;
    mark.placement = Watermark::Placement::automatic;
    mark.color = 0xFF00FF;
    mark.opacity = 1;
    mark.size = 6;
    return mark;
}

// A 600 × 400 picture cropped to (100, 50, 400, 300) with one red box whose
// left edge lies 50 pixels into the crop.
struct Cropped {
    AnnotationModel model{{.image = plainPicture(600, 400, kPicture), .watermarkContext = {1.7e9, "UTC"}}};
    Cropped()
    {
        model.add(model.makeAnnotation(boxShape(150, 100, 100, 80)));
        model.setCrop(makeRect(100, 50, 400, 300));
    }
};

TEST(AnnotationModelPictureTest, WithNothingToDoGivesThePictureItself)
{
    AnnotationModel model({.image = plainPicture(300, 200)});
    const auto result = model.result(false);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->cacheKey(), model.image().cacheKey());
}

TEST(AnnotationModelPictureTest, CropsMarksAndFramesThePicture)
{
    Cropped editor;
    const auto plain = editor.model.result(true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), QSize(400, 300));
    EXPECT_TRUE(near(plain->pixelColor(10, 10), kPicture));
    EXPECT_TRUE(near(plain->pixelColor(50, 90), QColor(255, 59, 48))) << "the mark where the editor shows it";

    editor.model.setBackdrop(padded());
    const auto framed = editor.model.result(false);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->size(), QSize(528, 428));
    EXPECT_TRUE(near(framed->pixelColor(5, 5), kFill));
    EXPECT_TRUE(near(framed->pixelColor(64 + 10, 64 + 10), kPicture));
    EXPECT_TRUE(near(framed->pixelColor(64 + 50, 64 + 90), QColor(255, 59, 48)));

    // A backdrop that changes nothing behaves like none, whatever its shadow.
    Backdrop none;
    none.fill = Backdrop::Fill::none();
    none.shadow = 40;
    editor.model.setBackdrop(none);
    const auto unframed = editor.model.result(false);
    ASSERT_TRUE(unframed);
    EXPECT_FALSE(differsIn(*unframed, *plain, unframed->rect()));
}

TEST(AnnotationModelPictureTest, PutsTheWatermarkWhereItsPlacementSays)
{
    const QRect inside(64, 64, 400, 300);
    const auto outside = [](const QImage& a, const QImage& b) {
        return differsIn(a, b, QRect(0, 0, 528, 64)) || differsIn(a, b, QRect(0, 364, 528, 64))
            || differsIn(a, b, QRect(0, 0, 64, 428)) || differsIn(a, b, QRect(464, 0, 64, 428));
    };

    // No backdrop: always on the picture.
    Cropped bare;
    bare.model.setWatermark(corner());
    const auto marked = bare.model.result(true);
    const auto unmarked = bare.model.result(false);
    ASSERT_TRUE(marked && unmarked);
    EXPECT_EQ(marked->size(), QSize(400, 300));
    EXPECT_TRUE(differsIn(*marked, *unmarked, marked->rect()));
    EXPECT_EQ(bare.model.watermarkPlacement(), Watermark::Placement::picture);

    // A corner watermark with a backdrop goes on the framed canvas.
    Cropped framed;
    framed.model.setBackdrop(padded());
    framed.model.setWatermark(corner());
    EXPECT_EQ(framed.model.watermarkPlacement(), Watermark::Placement::canvas);
    const auto onCanvas = framed.model.result(true);
    const auto withoutMark = framed.model.result(false);
    ASSERT_TRUE(onCanvas && withoutMark);
    EXPECT_EQ(onCanvas->size(), QSize(528, 428));
    EXPECT_TRUE(outside(*onCanvas, *withoutMark)) << "the mark reaches into the padding";

    // A tiled one goes on the picture, then the background around it.
    Watermark tiled = corner();
    tiled.style = Watermark::Style::tiled;
    framed.model.setWatermark(tiled);
    EXPECT_EQ(framed.model.watermarkPlacement(), Watermark::Placement::picture);
    const auto tiles = framed.model.result(true);
    ASSERT_TRUE(tiles);
    EXPECT_TRUE(differsIn(*tiles, *withoutMark, inside));
    EXPECT_FALSE(outside(*tiles, *withoutMark));
}

TEST(AnnotationModelPictureTest, ShowsTheWholePictureWhileCropping)
{
    Cropped editor;
    editor.model.setBackdrop(padded());
    editor.model.setWatermark(corner());
    EXPECT_EQ(editor.model.visibleRect(), makeRect(100, 50, 400, 300));
    EXPECT_EQ(editor.model.layout().canvas, (Size{528, 428}));
    EXPECT_TRUE(editor.model.background());
    EXPECT_TRUE(editor.model.watermarkMark());

    editor.model.setTool(AnnotationTool::crop);
    EXPECT_EQ(editor.model.visibleRect(), makeRect(0, 0, 600, 400));
    EXPECT_EQ(editor.model.layout(), (BackdropLayout{{600, 400}, makeRect(0, 0, 600, 400), 0, 0, 0}));
    EXPECT_FALSE(editor.model.background());
    EXPECT_FALSE(editor.model.watermarkMark());
    EXPECT_EQ(editor.model.watermarkPlacement(), Watermark::Placement::picture);
}

TEST(AnnotationModelPictureTest, MeasuresTheDominantColourOncePerCrop)
{
    QImage picture = plainPicture(400, 200, QColor(220, 30, 30));
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x)
            picture.setPixelColor(x, y, QColor(30, 30, 220));
    Backdrop backdrop;
    backdrop.fill = Backdrop::Fill::dominant();
    backdrop.padding = 20;
    AnnotationModel model({.image = picture, .backdrop = backdrop});

    model.setCrop(makeRect(0, 0, 150, 200));
    const auto left = model.background();
    ASSERT_TRUE(left);
    EXPECT_EQ(model.background()->cacheKey(), left->cacheKey()) << "the same crop: the cached layer";
    EXPECT_GT(left->pixelColor(2, 2).red(), left->pixelColor(2, 2).blue());

    model.setCrop(makeRect(250, 0, 150, 200));
    const auto right = model.background();
    ASSERT_TRUE(right);
    EXPECT_GT(right->pixelColor(2, 2).blue(), right->pixelColor(2, 2).red()) << "a new crop is measured again";
    model.undo();
    EXPECT_GT(model.background()->pixelColor(2, 2).red(), model.background()->pixelColor(2, 2).blue());
}

TEST(AnnotationModelPictureTest, KeepsTheOffsetForTheSamePresetOnly)
{
    AnnotationModel model({.image = plainPicture(300, 200), .watermark = corner()});
    model.setWatermarkOffset({0.1, -0.2});
    Watermark edited = *model.watermark();
    edited.text = "Other words";
    model.setWatermark(edited);
    EXPECT_EQ(model.watermarkOffset(), (Vector{0.1, -0.2}));
    model.setWatermark(corner()); // another id
    EXPECT_EQ(model.watermarkOffset(), Vector{});
    model.setWatermarkOffset({0.3, 0});
    model.setWatermark(std::nullopt);
    EXPECT_EQ(model.watermarkOffset(), Vector{});
}

TEST(AnnotationModelPictureTest, PlacesTheWatermarkAndRemembersThePresetsPosition)
{
    for (const bool remembers : {true, false}) {
        testing::ShellFixture shell;
        Preferences& prefs = shell.start();
        const Watermark preset = prefs.watermarkPresets().items().front();
        AnnotationModel model({.image = plainPicture(300, 200),
                               .remembers = remembers,
                               .watermark = preset,
                               .preferences = &prefs});
        model.placeWatermark(Watermark::Position::topLeft, {0.05, 0.1});
        EXPECT_EQ(model.watermark()->position, Watermark::Position::topLeft);
        EXPECT_EQ(model.watermarkOffset(), (Vector{0.05, 0.1}));
        const auto stored = prefs.watermarkPresets().preset(preset.id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->position, remembers ? Watermark::Position::topLeft : preset.position) << remembers;
    }
    AnnotationModel none({.image = plainPicture(30, 20)});
    none.placeWatermark(Watermark::Position::top, {0.5, 0.5});
    EXPECT_EQ(none.watermarkOffset(), Vector{});
}

} // namespace
} // namespace quillmere
