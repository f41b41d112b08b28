#include "core/capture/Backdrop.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

std::optional<Backdrop> withFill(const std::string& fill, const std::string& aspect = "\"free\"")
{
    return Backdrop::decoded(R"({"fill":)" + fill + R"(,"padding":64,"cornerRadius":12,"shadow":0.6,"aspect":)" + aspect + "}");
}

TEST(Backdrop, StandardHasItsStoredForm)
{
    EXPECT_EQ(Backdrop::standard.encoded(), R"({"fill":{"gradient":{"_0":0}},"padding":64,"cornerRadius":12,"shadow":0.6,"aspect":"free"})");
    EXPECT_EQ(Backdrop::decoded(Backdrop::standard.encoded()), Backdrop::standard);
    Backdrop white = Backdrop::standard;
    white.fill = Backdrop::Fill::solid(0xFFFFFF);
    white.padding = 500;
    EXPECT_EQ(json::write(white.toJson()["fill"]), R"({"solid":{"_0":16777215}})");
    EXPECT_EQ(json::write(white.toJson()["padding"]), "500");
    EXPECT_EQ(Backdrop::decoded(white.encoded()), white);
}

TEST(Backdrop, FillDecoding)
{
    struct Case {
        std::string fill;
        std::optional<Backdrop::Fill> expected;
    };
    const Case cases[] = {
        {R"({"none":{},"pattern":{}})", Backdrop::Fill::none()},
        {R"({"wallpaper":{"_0":3}})", Backdrop::Fill::wallpaper()},
        {R"({"gradient":{"_0":42}})", Backdrop::Fill::gradient(42)},
        {R"({"solid":{"_0":4294967295}})", Backdrop::Fill::solid(0xFFFFFFFF)},
        {R"({"dominantGradient":{}})", Backdrop::Fill::dominantGradient()},
        {R"({"none":{},"solid":{"_0":255}})", std::nullopt},
        {R"({"shape":{}})", std::nullopt},
        {R"({"wallpaper":true})", std::nullopt},
        {R"({"gradient":{}})", std::nullopt},
        {R"({"gradient":{"_0":1.5}})", std::nullopt},
        {R"({"gradient":{"_0":9223372036854775807}})", Backdrop::Fill::gradient(INT64_MAX)},
        {R"({"gradient":{"_0":-9223372036854775808}})", Backdrop::Fill::gradient(INT64_MIN)},
        {R"({"gradient":{"_0":9223372036854775808}})", std::nullopt},
        {R"({"gradient":{"_0":18446744073709551615}})", std::nullopt},
        {R"({"solid":{"_0":18446744073709551615}})", std::nullopt},
        {R"({"solid":{"_0":-1}})", std::nullopt},
        {R"({"solid":{"_0":4294967296}})", std::nullopt},
        {R"("none")", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = withFill(c.fill);
        EXPECT_EQ(decoded.has_value(), c.expected.has_value()) << c.fill;
        if (decoded && c.expected) {
            EXPECT_EQ(decoded->fill, *c.expected) << c.fill;
        }
    }
}

TEST(Backdrop, TwoCaseNamesGiveTheDocumentedError)
{
    try {
        Backdrop::fromJson(nlohmann::json::parse(R"({"fill":{"none":{},"solid":{"_0":255}},"padding":1,"cornerRadius":1,"shadow":1,"aspect":"free"})"));
        FAIL();
    } catch (const json::DecodingError& error) {
        EXPECT_EQ(error.kind(), json::DecodingError::Kind::typeMismatch);
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
}

TEST(Backdrop, EveryMemberIsRequiredAndAspectsCompareExactly)
{
    const auto full = nlohmann::json::parse(Backdrop::standard.encoded());
    for (const char* key : {"fill", "padding", "cornerRadius", "shadow", "aspect"}) {
        auto missing = full;
        missing.erase(key);
        EXPECT_ANY_THROW(Backdrop::fromJson(missing)) << key;
        auto null = full;
        null[key] = nullptr;
        EXPECT_ANY_THROW(Backdrop::fromJson(null)) << key;
    }
    EXPECT_EQ(withFill(R"({"none":{}})", R"("portrait34")")->aspect, Backdrop::Aspect::portrait34);
    EXPECT_EQ(Backdrop::title(Backdrop::Aspect::portrait34), "Xiaohongshu 3:4");
    EXPECT_FALSE(withFill(R"({"none":{}})", R"("Portrait34")"));
    EXPECT_FALSE(Backdrop::decoded(R"({"fill":{"none":{}},"padding":"64","cornerRadius":12,"shadow":0.6,"aspect":"free"})"));
}

TEST(Backdrop, PlainAndSampling)
{
    Backdrop plain{Backdrop::Fill::none(), 0, 0, 1, Backdrop::Aspect::free};
    EXPECT_TRUE(plain.isPlain());
    auto wallpaper = plain;
    wallpaper.fill = Backdrop::Fill::wallpaper();
    EXPECT_FALSE(wallpaper.isPlain());
    auto square = plain;
    square.aspect = Backdrop::Aspect::square;
    EXPECT_FALSE(square.isPlain());
    EXPECT_FALSE(Backdrop::Fill::solid(0x123456).samplesImage());
    EXPECT_TRUE(Backdrop::Fill::dominantGradient().samplesImage());
    EXPECT_EQ(Backdrop::gradients().size(), 10u);
    EXPECT_EQ(Backdrop::gradients()[2].colors.size(), 3u);
    EXPECT_EQ(Backdrop::ratio(Backdrop::Aspect::free), std::nullopt);
    EXPECT_DOUBLE_EQ(*Backdrop::ratio(Backdrop::Aspect::portrait916), 0.5625);
}

} // namespace
} // namespace quillmere
