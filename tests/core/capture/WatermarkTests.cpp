#include "core/capture/Watermark.h"
#include "core/support/JsonRead.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

Watermark decode(const std::string& text)
{
    return Watermark::fromJson(nlohmann::json::parse(text));
}

TEST(Watermark, EmptyObjectGivesDefaults)
{
    const auto mark = decode("{}");
    Watermark expected;
    expected.id = mark.id;
    EXPECT_EQ(mark, expected);
    EXPECT_EQ(mark.font, "system");
    EXPECT_EQ(mark.opacity, 0.9);
    EXPECT_EQ(mark.position, Watermark::Position::bottomRight);
    EXPECT_FALSE(mark.backdrop);
    EXPECT_FALSE(mark.logo);
    EXPECT_NE(decode("{}").id, decode("{}").id);
}

TEST(Watermark, LenientFieldsFallBackToDefaults)
{
    struct Case {
        std::string json;
        Watermark::Position position = Watermark::Position::bottomRight;
        Watermark::Style style = Watermark::Style::corner;
        Watermark::Weight weight = Watermark::Weight::semibold;
        bool backdrop = false;
    };
    const Case cases[] = {
        {R"({"position":9})"},
        {R"({"position":-1})"},
        {R"({"position":9223372036854775808})"},
        {R"({"position":18446744073709551615})"},
        {R"({"position":"8"})"},
        {R"({"position":0})", Watermark::Position::topLeft},
        {R"({"style":"grid"})"},
        {R"({"style":"tiled"})", Watermark::Position::bottomRight, Watermark::Style::tiled},
        {R"({"weight":7})"},
        {R"({"backdrop":{"fill":{"none":{}},"padding":1,"cornerRadius":1,"shadow":1}})"},
        {R"({"backdrop":{"fill":{"none":{}},"padding":1,"cornerRadius":1,"shadow":1,"aspect":"square"}})", Watermark::Position::bottomRight,
         Watermark::Style::corner, Watermark::Weight::semibold, true},
        {R"({"effect":"glow","placement":1})"},
    };
    for (const auto& c : cases) {
        const auto mark = decode(c.json);
        EXPECT_EQ(mark.position, c.position) << c.json;
        EXPECT_EQ(mark.style, c.style) << c.json;
        EXPECT_EQ(mark.weight, c.weight) << c.json;
        EXPECT_EQ(mark.backdrop.has_value(), c.backdrop) << c.json;
        EXPECT_EQ(mark.effect, Watermark::Effect::shadow);
        EXPECT_EQ(mark.placement, Watermark::Placement::automatic);
    }
}

TEST(Watermark, StrictFieldsFailTheWhole)
{
    for (const char* bad : {R"({"size":"2"})", R"({"color":-1})", R"({"color":1.5})", R"({"color":4294967296})",
                            R"({"color":18446744073709551615})", R"({"color":18446744073709551616})",
                            R"({"id":"not-a-uuid"})", R"({"id":5})", R"({"name":3})", R"({"logo":false})",
                            R"({"opacity":true})", R"([])"}) {
        EXPECT_THROW(decode(bad), json::DecodingError) << bad;
    }
}

TEST(Watermark, ValuesOutsideEditingRangesDecodeUnchanged)
{
    const auto mark = decode(R"({"size":50,"opacity":3,"color":4294967295})");
    EXPECT_EQ(mark.size, 50);
    EXPECT_EQ(mark.opacity, 3);
    EXPECT_EQ(mark.color, 0xFFFFFFFFu);
}

TEST(Watermark, EncodingWritesOptionalKeysOnlyWhenPresentAndRoundTrips)
{
    auto mark = Watermark::signature("Signature");
    const auto plain = mark.toJson();
    EXPECT_EQ(plain.size(), 18u);
    EXPECT_EQ(plain["color"], 16777215);
    EXPECT_EQ(plain["position"], 8);
    EXPECT_EQ(plain["placement"], "auto");
    EXPECT_EQ(plain["id"], mark.id.string());
    EXPECT_EQ(plain.begin().key(), "id");
    EXPECT_EQ(Watermark::fromJson(nlohmann::json::parse(plain.dump())), mark);

    mark.backdrop = Backdrop::standard;
    mark.logo = "logo-1";
    mark.placement = Watermark::Placement::canvas;
    mark.size = 0.1 + 0.2;
    const auto full = mark.toJson();
    EXPECT_EQ(full.size(), 20u);
    EXPECT_EQ(std::next(full.begin())->front(), full["backdrop"]["fill"]);
    EXPECT_EQ(Watermark::fromJson(nlohmann::json::parse(full.dump())), mark);
}

TEST(Watermark, ReadyMadePresets)
{
    const auto a = Watermark::signature("Signature");
    auto b = Watermark::signature("Signature");
    EXPECT_NE(a, b);
    b.id = a.id;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.text, "@{user}");
    EXPECT_EQ(a.opacity, 0.92);

    const auto c = Watermark::confidential("Internal only", "For internal use only");
    EXPECT_EQ(c.text, "{user} \xC2\xB7 {date} {time}\nFor internal use only");
    EXPECT_EQ(c.style, Watermark::Style::tiled);
    EXPECT_EQ(c.position, Watermark::Position::center);
    EXPECT_EQ(c.effect, Watermark::Effect::outline);
    EXPECT_EQ(c.weight, Watermark::Weight::medium);
    EXPECT_EQ(c.size, 1.9);
    EXPECT_EQ(c.opacity, 0.3);
    EXPECT_EQ(Watermark::row(Watermark::Position::bottomLeft), 2);
    EXPECT_EQ(Watermark::column(Watermark::Position::bottomLeft), 0);
}

} // namespace
} // namespace quillmere
