#include "core/capture/Annotation.h"
#include "core/capture/AnnotationTool.h"
#include "core/capture/StrokeSize.h"
#include "core/support/FileError.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillmere {
namespace {

using Shape = Annotation::Shape;
using json::DecodingError;

Annotation::Retext sampleRetext()
{
    Annotation::Retext r;
    r.line = makeRect(10, 20, 90, 18);
    r.cover = makeRect(8, 17, 96, 24);
    r.chars = {makeRect(10, 20, 10, 18), makeRect(20, 20, 10, 18)};
    r.original = "ab";
    r.text = "aXb";
    r.fontSize = 18;
    r.fill = {1, 1, 1, 1};
    r.ink = {0.1, 0.2, 0.3, 1};
    r.offset = {2, -1};
    r.weight = 0.23;
    return r;
}

Annotation mark(Shape shape)
{
    return Annotation{Uuid::random(), std::move(shape), {1, 0, 0, 1}, 4};
}

nlohmann::json markJson(const std::string& shape, const std::string& color = "[1,0,0,1]")
{
    return nlohmann::json::parse(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","shape":)" + shape
                                 + R"(,"color":)" + color + R"(,"width":4})");
}

TEST(Annotation, EveryShapeSurvivesWritingAndReading)
{
    std::vector<Shape> shapes = {
        {Shape::Arrow{{1, 2}, {300.5, -4}}},
        {Shape::Rectangle{makeRect(10, 10, 200, 100)}},
        {Shape::Ellipse{makeRect(-5, 0, 0, 30)}},
        {Shape::Line{{0, 0}, {1e6, 2e-3}}},
        {Shape::Pen{{}}},
        {Shape::Pen{{{1, 1}, {2, 3}, {5, 8}}}},
        {Shape::Highlighter{{{0, 0}}}},
        {Shape::Text{{4, 5}, "", 28}},
        {Shape::Text{{4, 5}, "Grüße 你好 👍🏽", 13.5}},
        {Shape::Counter{{50, 60}, std::numeric_limits<std::int64_t>::min()}},
        {Shape::Pixelate{makeRect(0, 0, 1, 1)}},
        {Shape::Blur{makeRect(3, 4, 5, 6)}},
        {Shape::Spotlight{makeRect(7, 8, 9, 10)}},
        {sampleRetext()},
    };
    Annotation::Retext fitted = sampleRetext();
    fitted.fittedSize = 13;
    fitted.inkChosen = true;
    shapes.push_back({fitted});

    for (const Shape& shape : shapes) {
        const Annotation original{Uuid::random(), shape, {0.25, 0.5, 0.75, 0.125}, 2.5};
        const std::string text = json::write(original.toJson());
        SCOPED_TRACE(text);
        const Annotation read = Annotation::fromJson(nlohmann::json::parse(text));
        EXPECT_EQ(read, original);
        EXPECT_EQ(read.shape.kind(), shape.kind());
    }
}

TEST(Annotation, StoredFormHasThePlatformsShape)
{
    Annotation arrow = mark({Shape::Arrow{{1, 2}, {3, 4.5}}});
    arrow.id = *Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    EXPECT_EQ(json::write(arrow.toJson()),
              R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","shape":{"arrow":{"_0":[1,2],"_1":[3,4.5]}},"color":[1,0,0,1],"width":4})");
    EXPECT_EQ(json::write(mark({Shape::Text{{4, 5}, "Hi", 18}}).toJson()["shape"]),
              R"({"text":{"_0":[4,5],"_1":"Hi","fontSize":18}})");
    EXPECT_EQ(json::write(mark({Shape::Blur{makeRect(1, 2, 3, 4)}}).toJson()["shape"]), R"({"blur":{"_0":[[1,2],[3,4]]}})");
    EXPECT_EQ(json::write(mark({Shape::Counter{{1, 2}, 7}}).toJson()["shape"]), R"({"counter":{"_0":[1,2],"_1":7}})");

    const auto retext = mark({sampleRetext()}).toJson()["shape"]["retext"]["_0"];
    EXPECT_FALSE(retext.contains("fittedSize")) << "an unset fitted size is left out";
    std::vector<std::string> keys;
    for (const auto& item : retext.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"line", "cover", "chars", "original", "text", "fontSize", "fill", "ink",
                                              "offset", "inkChosen", "weight"}));
}

TEST(Annotation, ShapeObjectsNeedExactlyOneCaseName)
{
    struct Case {
        std::string shape;
        bool reads;
    };
    const Case cases[] = {
        {R"({"arrow":{"_0":[0,0],"_1":[1,1]},"blur":{"_0":[[0,0],[1,1]]}})", false},
        {R"({})", false},
        {R"({"circle":{"_0":[[0,0],[1,1]]}})", false},
        {R"({"arrow":{"_0":[0,0],"_1":[1,1]},"circle":{}})", true},
        {R"({"arrow":{"_0":[0,0],"_1":[1,1],"_2":"ignored"}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        if (c.reads) {
            EXPECT_EQ(Annotation::fromJson(markJson(c.shape)).shape, (Shape{Shape::Arrow{{0, 0}, {1, 1}}}));
            continue;
        }
        try {
            Annotation::fromJson(markJson(c.shape));
            ADD_FAILURE() << "read";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch);
            EXPECT_STREQ(e.what(), "Invalid number of keys found, expected one.");
        }
    }
}

TEST(Annotation, ColoursAreFourSrgbNumbersWithinZeroToOne)
{
    enum class Outcome { reads, corrupt, mismatch };
    struct Case {
        std::string color;
        Outcome outcome;
    };
    const Case cases[] = {
        {"[0,0,0,0]", Outcome::reads},       {"[1,0,0,1]", Outcome::reads},
        {"[1,0,0]", Outcome::corrupt},       {"[1,0,0,1.5]", Outcome::corrupt},
        {"[1,0,0,1,1]", Outcome::corrupt},   {"[-0.01,0,0,1]", Outcome::corrupt},
        {"[]", Outcome::corrupt},            {R"("red")", Outcome::mismatch},
        {R"([1,"0",0,1])", Outcome::mismatch}, {"{}", Outcome::mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        const auto read = [&] { return Annotation::fromJson(markJson(R"({"line":{"_0":[0,0],"_1":[1,1]}})", c.color)); };
        switch (c.outcome) {
        case Outcome::reads: EXPECT_EQ(json::write(read().color.toJson()), c.color); break;
        case Outcome::corrupt:
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const FileError& e) {
                EXPECT_EQ(e.code(), FileError::Code::readCorruptFile);
            }
            break;
        case Outcome::mismatch:
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const DecodingError& e) {
                EXPECT_EQ(e.kind(), DecodingError::Kind::typeMismatch);
            }
            break;
        }
    }
    EXPECT_EQ(Annotation::fromJson(markJson(R"({"line":{"_0":[0,0],"_1":[1,1]}})", "[0,0,0,0]")).color,
              (DocumentColor{0, 0, 0, 0}));
}

TEST(Annotation, MissingKeysWrongTypesAndBadIdsFailAsTheDecoderDoes)
{
    const auto kindOf = [](const nlohmann::json& value) {
        try {
            Annotation::fromJson(value);
        } catch (const DecodingError& e) {
            return std::optional(e.kind());
        }
        return std::optional<DecodingError::Kind>();
    };
    auto noWidth = markJson(R"({"line":{"_0":[0,0],"_1":[1,1]}})");
    noWidth.erase("width");
    EXPECT_EQ(kindOf(noWidth), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(kindOf(markJson(R"({"line":{"_0":[0,0]}})")), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(kindOf(markJson(R"({"line":{"_0":[0,"0"],"_1":[1,1]}})")), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(kindOf(markJson(R"({"counter":{"_0":[0,0],"_1":1.5}})")), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(kindOf(markJson(R"({"text":{"_0":[0,0],"_1":"a"}})")), DecodingError::Kind::keyNotFound);
    auto badId = markJson(R"({"line":{"_0":[0,0],"_1":[1,1]}})");
    badId["id"] = "not-a-uuid";
    EXPECT_EQ(kindOf(badId), DecodingError::Kind::dataCorrupted);

    auto retext = nlohmann::json::parse(json::write(mark({sampleRetext()}).toJson()));
    EXPECT_FALSE(Annotation::fromJson(retext).shape.as<Annotation::Retext>()->fittedSize);
    retext["shape"]["retext"]["_0"]["fittedSize"] = 13;
    EXPECT_EQ(Annotation::fromJson(retext).shape.as<Annotation::Retext>()->fittedSize, 13);
    retext["shape"]["retext"]["_0"].erase("inkChosen");
    EXPECT_EQ(kindOf(retext), DecodingError::Kind::keyNotFound);
}

TEST(Annotation, NumbersThatCannotBeWrittenFailTheWrite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Annotation marks[] = {
        {Uuid::random(), {Shape::Line{{0, 0}, {nan, 1}}}, {1, 0, 0, 1}, 4},
        {Uuid::random(), {Shape::Line{{0, 0}, {1, 1}}}, {1, 0, 0, 1}, std::numeric_limits<double>::infinity()},
        {Uuid::random(), {Shape::Line{{0, 0}, {1, 1}}}, {nan, 0, 0, 1}, 4},
    };
    for (const Annotation& m : marks) {
        try {
            m.toJson();
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), FileError::Code::writeUnknown);
        }
    }
}

TEST(AnnotationTool, CasesTitlesAndSymbols)
{
    const auto& all = AnnotationTools::allCases();
    ASSERT_EQ(all.size(), 14u);
    std::vector<std::string> raw, titles;
    for (AnnotationTool tool : all) {
        raw.emplace_back(AnnotationTools::rawValue(tool));
        titles.emplace_back(AnnotationTools::title(tool));
        EXPECT_EQ(AnnotationTools::fromRawValue(AnnotationTools::rawValue(tool)), tool);
    }
    EXPECT_EQ(raw, (std::vector<std::string>{"select", "arrow", "rectangle", "ellipse", "line", "pen", "highlighter", "text",
                                             "retext", "counter", "pixelate", "blur", "spotlight", "crop"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Select and move (V)", "Arrow", "Rectangle", "Ellipse", "Line", "Pen",
                                                "Highlighter", "Text", "Edit text in the picture (E)", "Number", "Pixelate",
                                                "Blur (B)", "Spotlight (S)", "Crop (C)"}));
    EXPECT_EQ(AnnotationTools::symbol(AnnotationTool::spotlight), "flashlight.on.fill");
    EXPECT_EQ(AnnotationTools::symbol(AnnotationTool::retext), "character.cursor.ibeam");
    EXPECT_EQ(AnnotationTools::fromRawValue("crop"), AnnotationTool::crop);
    EXPECT_FALSE(AnnotationTools::fromRawValue("Crop"));
    EXPECT_FALSE(AnnotationTools::fromRawValue(""));
}

TEST(StrokeSize, CasesAndSizes)
{
    ASSERT_EQ(StrokeSizes::allCases().size(), 3u);
    const std::tuple<const char*, double, int> rows[] = {{"small", 2, 14}, {"medium", 4, 18}, {"large", 8, 26}};
    for (const auto& [raw, points, text] : rows) {
        const auto size = StrokeSizes::fromRawValue(raw);
        ASSERT_TRUE(size) << raw;
        EXPECT_EQ(StrokeSizes::rawValue(*size), raw);
        EXPECT_EQ(StrokeSizes::strokePoints(*size), points);
        EXPECT_EQ(StrokeSizes::defaultTextPoints(*size), text);
    }
    EXPECT_FALSE(StrokeSizes::fromRawValue("meduim"));
    EXPECT_FALSE(StrokeSizes::fromRawValue("Small"));
}

} // namespace
} // namespace quillmere
