#include "core/capture/AnnotationEdit.h"
#include "core/capture/AnnotationStyle.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Shape = Annotation::Shape;

Annotation arrow(double x)
{
    return {Uuid::random(), {Shape::Arrow{{x, 1}, {x + 10, 20}}}, {1, 0, 0, 1}, 4};
}

TEST(AnnotationEditTest, ComparesSharedMarksByIdentityThenByValue)
{
    const AnnotationRef a = share(arrow(1));
    AnnotationEdit left{{a}, std::nullopt};
    AnnotationEdit right{{share(*a)}, std::nullopt}; // an equal copy
    EXPECT_TRUE(left == right);
    right.crop = makeRect(0, 0, 10, 10);
    EXPECT_FALSE(left == right);
    left.crop = makeRect(0, 0, 10, 10);
    EXPECT_TRUE(left == right);
    right.annotations.push_back(share(arrow(2)));
    EXPECT_FALSE(left == right);
    EXPECT_TRUE(AnnotationEdit{} == AnnotationEdit{});
}

TEST(AnnotationEditTest, WritesTheCropOnlyWhenSetAndReadsItBack)
{
    AnnotationEdit edit{{share(arrow(5))}, std::nullopt};
    EXPECT_EQ(json::write(edit.toJson()).find("crop"), std::string::npos);
    edit.crop = makeRect(10, 20, 30.5, 40);
    const nlohmann::ordered_json written = edit.toJson();
    EXPECT_EQ(json::write(written["crop"]), "[[10,20],[30.5,40]]");
    const AnnotationEdit read = AnnotationEdit::fromJson(nlohmann::json::parse(json::write(written)));
    EXPECT_TRUE(read == edit);

    struct Row {
        const char* text;
        json::DecodingError::Kind kind;
    };
    const Row refused[] = {
        {R"({})", json::DecodingError::Kind::keyNotFound},
        {R"({"annotations": {}})", json::DecodingError::Kind::typeMismatch},
        {R"({"annotations": [], "crop": [1, 2]})", json::DecodingError::Kind::typeMismatch},
    };
    for (const Row& row : refused) {
        try {
            AnnotationEdit::fromJson(nlohmann::json::parse(row.text));
            ADD_FAILURE() << row.text;
        } catch (const json::DecodingError& error) {
            EXPECT_EQ(error.kind(), row.kind) << row.text;
        }
    }
    EXPECT_FALSE(AnnotationEdit::fromJson(nlohmann::json::parse(R"({"annotations": [], "crop": null})")).crop);
}

TEST(AnnotationStyleTest, KeepsItsThreeFields)
{
    const AnnotationStyle style{4, StrokeSize::large, 26};
    EXPECT_EQ(json::write(style.toJson()), R"({"paletteIndex":4,"stroke":"large","points":26})");
    EXPECT_EQ(AnnotationStyle::fromJson(nlohmann::json::parse(json::write(style.toJson()))), style);
    for (const char* bad : {R"({"paletteIndex":4,"stroke":"huge","points":26})", R"({"paletteIndex":4,"stroke":"large"})",
                            R"({"paletteIndex":"4","stroke":"large","points":26})"})
        EXPECT_THROW(AnnotationStyle::fromJson(nlohmann::json::parse(bad)), json::DecodingError) << bad;
}

} // namespace
} // namespace quillmere
