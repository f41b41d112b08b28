#include "core/history/ClipItem.h"
#include "core/history/ClipLook.h"

#include <gtest/gtest.h>

#include <optional>

namespace quillmere {
namespace {

ClipItem clip(ClipKind kind, std::string text, bool pinned = false)
{
    ClipItem item;
    item.kind = kind;
    item.text = std::move(text);
    item.pinned = pinned;
    return item;
}

using RGBA = ClipLook::RGBA;

struct ColorCase {
    std::string input;
    std::optional<RGBA> expected;
};

class ClipLookColor : public ::testing::TestWithParam<ColorCase> { };

TEST_P(ClipLookColor, ReadsTheAcceptedNotations)
{
    EXPECT_EQ(ClipLook::color(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Notations, ClipLookColor,
    ::testing::Values(
        ColorCase{"#abc", RGBA{0xAA / 255.0, 0xBB / 255.0, 0xCC / 255.0, 1, "#ABC"}},
        ColorCase{"abc", std::nullopt},
        ColorCase{"123456", std::nullopt},
        ColorCase{"12ab56", RGBA{0x12 / 255.0, 0xAB / 255.0, 0x56 / 255.0, 1, "#12AB56"}},
        ColorCase{"#123456", RGBA{0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1, "#123456"}},
        ColorCase{"ff8800", RGBA{1, 0x88 / 255.0, 0, 1, "#FF8800"}},
        ColorCase{"#11223344", RGBA{0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0, 0x44 / 255.0, "#11223344"}},
        ColorCase{"#1234", std::nullopt},
        ColorCase{"#12345", std::nullopt},
        ColorCase{"#", std::nullopt},
        ColorCase{"#12345g", std::nullopt},
        ColorCase{"0xff8800", std::nullopt},
        ColorCase{"red", std::nullopt},
        ColorCase{"rgb(255, 0, 0)", RGBA{1, 0, 0, 1, "rgb(255, 0, 0)"}},
        ColorCase{"RGB(100%,0%,0%)", RGBA{1, 0, 0, 1, "RGB(100%,0%,0%)"}},
        ColorCase{"rgb(255 0 0 / 50%)", RGBA{1, 0, 0, 0.5, "rgb(255 0 0 / 50%)"}},
        ColorCase{"rgba(255,0,0,0.5)", RGBA{1, 0, 0, 0.5, "rgba(255,0,0,0.5)"}},
        ColorCase{"rgb(50%, 50%, 50%)", RGBA{0.5, 0.5, 0.5, 1, "rgb(50%, 50%, 50%)"}},
        ColorCase{"rgba(255,0,0,128)", std::nullopt},
        ColorCase{"rgb(256,0,0)", std::nullopt},
        ColorCase{"rgb(-1,0,0)", std::nullopt},
        ColorCase{"rgb(1,2)", std::nullopt},
        ColorCase{"rgb(1,2,3,0.5,1)", std::nullopt},
        ColorCase{"rgb(a,0,0)", std::nullopt},
        ColorCase{"rgb(inf,0,0)", std::nullopt},
        ColorCase{"rgb(+-0,0,0)", std::nullopt},
        ColorCase{"rgb(+255,0,0)", RGBA{1, 0, 0, 1, "rgb(+255,0,0)"}},
        ColorCase{"rgb(255,0,0", std::nullopt},
        ColorCase{"rgbabc", std::nullopt},
        ColorCase{"hsl(0, 100%, 50%)", std::nullopt}));

TEST(ClipLook, TextClipsTryColourThenEmailThenCode)
{
    const auto swatch = ClipLook::of(clip(ClipKind::text, " #FFF \n"));
    ASSERT_TRUE(std::holds_alternative<RGBA>(swatch.value));
    EXPECT_EQ(std::get<RGBA>(swatch.value).label, "#FFF");

    EXPECT_EQ(ClipLook::of(clip(ClipKind::text, "  me@example.org\n")), ClipLook{ClipLook::Email{"me@example.org"}});
    EXPECT_EQ(ClipLook::of(clip(ClipKind::text, "rgb(1,2) {\n  x;")), ClipLook{ClipLook::Code{}});
    EXPECT_EQ(ClipLook::of(clip(ClipKind::text, "hello")), ClipLook{ClipLook::Text{}});
    EXPECT_EQ(ClipLook::of(clip(ClipKind::text, "https://example.com")), ClipLook{ClipLook::Text{}});
    EXPECT_EQ(ClipLook::of(clip(ClipKind::image, "")), ClipLook{ClipLook::Image{}});
    EXPECT_EQ(ClipLook::of(clip(ClipKind::files, "/a")), ClipLook{ClipLook::Files{}});
}

struct LinkCase {
    std::string text;
    ClipLook expected;
};

class ClipLookLink : public ::testing::TestWithParam<LinkCase> { };

TEST_P(ClipLookLink, ShowsHostAndPath)
{
    EXPECT_EQ(ClipLook::of(clip(ClipKind::link, GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Links, ClipLookLink,
    ::testing::Values(LinkCase{"https://www.example.com/a?b=1", {ClipLook::Link{"example.com", "/a?b=1"}}},
        LinkCase{" https://example.com/\n", {ClipLook::Link{"example.com", ""}}},
        LinkCase{"https://example.com/?", {ClipLook::Link{"example.com", ""}}},
        LinkCase{"https://example.com", {ClipLook::Link{"example.com", ""}}},
        LinkCase{"https://example.com/docs/", {ClipLook::Link{"example.com", "/docs"}}},
        LinkCase{"https://example.com/docs/?q=1", {ClipLook::Link{"example.com", "/docs?q=1"}}},
        LinkCase{"https://WWW.example.com/x%20y", {ClipLook::Link{"WWW.example.com", "/x y"}}},
        LinkCase{"http://user@host.org:8080/p#f", {ClipLook::Link{"host.org", "/p"}}},
        LinkCase{"example.com/a", {ClipLook::Text{}}},
        LinkCase{"mailto:me@example.com", {ClipLook::Text{}}},
        LinkCase{"https://exa mple.com", {ClipLook::Text{}}}));

TEST(ClipLook, EmailAddressesFollowThePattern)
{
    EXPECT_TRUE(ClipLook::isEmail("first.last+tag@mail.example.co"));
    EXPECT_FALSE(ClipLook::isEmail("a@b.c"));
    EXPECT_FALSE(ClipLook::isEmail("a b@example.com"));
    EXPECT_FALSE(ClipLook::isEmail("a@example.c0m"));
    EXPECT_FALSE(ClipLook::isEmail("@example.com"));
    const std::string longLocal(254 - std::string("@example.com").size(), 'a');
    EXPECT_TRUE(ClipLook::isEmail(longLocal + "@example.com"));
    EXPECT_FALSE(ClipLook::isEmail(longLocal + "a@example.com"));
    EXPECT_FALSE(ClipLook::isEmail(longLocal.substr(0, 100) + " " + longLocal.substr(100) + "@example.com"));
}

TEST(ClipLook, CodeNeedsSignsOrIndentation)
{
    EXPECT_TRUE(ClipLook::looksLikeCode("let x = foo();"));
    std::string padded = "let x = foo();";
    padded.resize(299, ' ');
    EXPECT_TRUE(ClipLook::looksLikeCode(padded));
    padded.resize(300, ' ');
    EXPECT_FALSE(ClipLook::looksLikeCode(padded));
    EXPECT_TRUE(ClipLook::looksLikeCode("a {\n  b"));
    EXPECT_TRUE(ClipLook::looksLikeCode("a {\r\n\tb"));
    EXPECT_FALSE(ClipLook::looksLikeCode("a {\nb"));
    EXPECT_TRUE(ClipLook::looksLikeCode("{\n}"));
    EXPECT_FALSE(ClipLook::looksLikeCode("just words\nand more"));
    EXPECT_FALSE(ClipLook::looksLikeCode("x = 1"));
}

TEST(ClipLook, HueIsTheFnvHashOverDegrees)
{
    EXPECT_DOUBLE_EQ(ClipLook::hue(""), 61.0 / 360);
    EXPECT_DOUBLE_EQ(ClipLook::hue("abc"), 251.0 / 360);
    EXPECT_EQ(ClipLook::hue("same"), ClipLook::hue("same"));
}

TEST(ClipLook, LightColoursNeedLettering)
{
    EXPECT_TRUE((RGBA{1, 1, 1, 0, ""}).isLight());
    EXPECT_FALSE((RGBA{0.62, 0.62, 0.62, 1, ""}).isLight());
    EXPECT_FALSE((RGBA{1, 0, 0, 1, ""}).isLight());
}

struct SpokenCase {
    ClipItem item;
    std::string expected;
};

ClipItem picture(std::optional<std::string> ocr, bool pinned = false)
{
    auto item = clip(ClipKind::image, "", pinned);
    item.ocrText = std::move(ocr);
    return item;
}

class ClipLookSpoken : public ::testing::TestWithParam<SpokenCase> { };

TEST_P(ClipLookSpoken, DescribesTheClip)
{
    EXPECT_EQ(ClipLook::spoken(GetParam().item), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ClipLookSpoken,
    ::testing::Values(SpokenCase{clip(ClipKind::files, "a\nb\nc\nd\ne", true), "5 files, pinned: a, b, c and 2 more"},
        SpokenCase{clip(ClipKind::files, "/tmp/a.txt"), "File: a.txt"},
        SpokenCase{clip(ClipKind::files, "/x/a\n/y/b/"), "2 files: a, b"},
        SpokenCase{clip(ClipKind::text, "rgb(50%, 50%, 50%)"), "Colour, #7F7F7F"},
        SpokenCase{clip(ClipKind::text, std::string(200, 'x')), "Text: " + std::string(120, 'x') + "\u2026"},
        SpokenCase{clip(ClipKind::text, "\n one \n\n two \n"), "Text: one   two"},
        SpokenCase{clip(ClipKind::link, "https://www.example.com/deep/path", true), "Link, pinned, example.com"},
        SpokenCase{clip(ClipKind::text, "me@example.org"), "Email address, me@example.org"},
        SpokenCase{clip(ClipKind::text, "if (x) {\n  y();\n}"), "Code: if (x) {   y(); }"},
        SpokenCase{picture("Hello\nworld"), "Picture with the text: Hello world"},
        SpokenCase{picture(std::string()), "Picture"},
        SpokenCase{picture(std::nullopt, true), "Picture, pinned"}));

TEST(ClipLook, SpokenWordsGoThroughTheLocalizer)
{
    const auto german = [](std::string_view english) -> std::string {
        if (english == "%d files")
            return "%d Dateien";
        if (english == " and %d more")
            return " und %d weitere";
        if (english == ", pinned")
            return ", angeheftet";
        return std::string(english);
    };
    EXPECT_EQ(ClipLook::spoken(clip(ClipKind::files, "a\nb\nc\nd", true), german), "4 Dateien, angeheftet: a, b, c und 1 weitere");
}

} // namespace
} // namespace quillmere
