#include "core/history/ClipItem.h"
#include "core/history/ColorFormats.h"
#include "core/history/SmartAction.h"
#include "core/support/DataDetector.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using Actions = std::vector<SmartAction>;
using Formats = std::vector<ColorFormats::Format>;

ClipItem clip(ClipKind kind, std::string text)
{
    ClipItem item;
    item.kind = kind;
    item.text = std::move(text);
    return item;
}

ClipItem picture(std::string ocr)
{
    auto item = clip(ClipKind::image, "");
    item.ocrText = std::move(ocr);
    return item;
}

SmartAction call(std::string number) { return {SmartAction::Call{std::move(number)}}; }
SmartAction open(std::string url) { return {SmartAction::OpenLink{std::move(url)}}; }
SmartAction copyCode(std::string payload) { return {SmartAction::CopyCode{std::move(payload)}}; }
SmartAction map(std::string address) { return {SmartAction::ShowOnMap{std::move(address)}}; }

TEST(ColorFormats, OpaqueAndTranslucentRed)
{
    EXPECT_EQ(ColorFormats::all({1, 0, 0, 1, "#F00"}),
        (Formats{{"HEX", "#FF0000"}, {"RGB", "rgb(255, 0, 0)"}, {"HSL", "hsl(0, 100%, 50%)"},
            {"SwiftUI", "Color(red: 1.000, green: 0.000, blue: 0.000)"},
            {"UIKit / AppKit", "NSColor(srgbRed: 1.000, green: 0.000, blue: 0.000, alpha: 1.000)"}}));
    EXPECT_EQ(ColorFormats::all({1, 0, 0, 0.5, "rgba(255,0,0,0.5)"}),
        (Formats{{"HEX", "#FF0000"}, {"RGB", "rgba(255, 0, 0, 0.50)"}, {"HSL", "hsla(0, 100%, 50%, 0.50)"},
            {"SwiftUI", "Color(red: 1.000, green: 0.000, blue: 0.000, opacity: 0.500)"},
            {"UIKit / AppKit", "NSColor(srgbRed: 1.000, green: 0.000, blue: 0.000, alpha: 0.500)"}}));
}

TEST(ColorFormats, RoundsHalvesUpAndShowsAlphaOnlyBelowOne)
{
    const auto grey = ColorFormats::all({0.5, 0.5, 0.5, 1, ""});
    EXPECT_EQ(grey[0].value, "#808080");
    EXPECT_EQ(grey[1].value, "rgb(128, 128, 128)");
    const auto almost = ColorFormats::all({0, 0, 1, 0.999, ""});
    EXPECT_EQ(almost[1].value, "rgba(0, 0, 255, 1.00)");
    EXPECT_EQ(almost[2].value, "hsla(240, 100%, 50%, 1.00)");
}

TEST(ColorFormats, Hsl)
{
    using H = ColorFormats::HSL;
    EXPECT_EQ(ColorFormats::hsl(1, 1, 1), (H{0, 0, 100}));
    EXPECT_EQ(ColorFormats::hsl(0, 0, 1), (H{240, 100, 50}));
    EXPECT_EQ(ColorFormats::hsl(0.5, 0.5, 0.5), (H{0, 0, 50}));
    EXPECT_EQ(ColorFormats::hsl(0, 1, 0), (H{120, 100, 50}));
    EXPECT_EQ(ColorFormats::hsl(1, 0, 0.001), (H{0, 100, 50})); // 359.94 rounds to 360, which is 0
}

TEST(SmartAction, ColourClipOffersItsFiveForms)
{
    const auto actions = SmartAction::actions(clip(ClipKind::text, "rgb(50%, 50%, 50%)"));
    EXPECT_EQ(actions,
        (Actions{{SmartAction::CopyColor{"HEX", "#808080"}}, {SmartAction::CopyColor{"RGB", "rgb(128, 128, 128)"}},
            {SmartAction::CopyColor{"HSL", "hsl(0, 0%, 50%)"}},
            {SmartAction::CopyColor{"SwiftUI", "Color(red: 0.500, green: 0.500, blue: 0.500)"}},
            {SmartAction::CopyColor{"UIKit / AppKit", "NSColor(srgbRed: 0.500, green: 0.500, blue: 0.500, alpha: 1.000)"}}}));
}

TEST(SmartAction, ClipKindsWithFixedActions)
{
    EXPECT_EQ(SmartAction::actions(clip(ClipKind::files, "/tmp/a\n/tmp/b")), Actions{});
    EXPECT_EQ(SmartAction::actions(clip(ClipKind::text, " me@example.org ")),
        (Actions{{SmartAction::Email{"me@example.org"}}}));
    EXPECT_EQ(SmartAction::actions(clip(ClipKind::link, " https://example.com/a\n")), (Actions{open("https://example.com/a")}));
    EXPECT_EQ(SmartAction::actions(clip(ClipKind::link, "not a link")), Actions{});
}

TEST(SmartAction, PictureCodes)
{
    const auto item = picture("QR: https://example.com/x\nhello\n\nqr: https://lower.example\nQR: WIFI:S:home;;");
    EXPECT_EQ(SmartAction::codes(item), (std::vector<std::string>{"https://example.com/x", "WIFI:S:home;;"}));
    EXPECT_EQ(SmartAction::actions(item),
        (Actions{open("https://example.com/x"), copyCode("https://example.com/x"), copyCode("WIFI:S:home;;")}));

    const auto five = picture("QR: 1\nQR: 2\nQR: 3\nQR: 4\nQR:  5");
    EXPECT_EQ(SmartAction::codes(five).back(), " 5");
    EXPECT_EQ(SmartAction::actions(five), (Actions{copyCode("1"), copyCode("2"), copyCode("3")}));
    EXPECT_EQ(SmartAction::actions(picture("")), Actions{});
}

struct DetectCase {
    std::string text;
    Actions expected;
};

class SmartActionDetect : public ::testing::TestWithParam<DetectCase> { };

TEST_P(SmartActionDetect, FindsActionsInTextOrder)
{
    EXPECT_EQ(SmartAction::actions(clip(ClipKind::text, GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, SmartActionDetect,
    ::testing::Values(
        DetectCase{"Call (650) 253-0000 or see https://example.com/help.",
            {call("(650) 253-0000"), open("https://example.com/help")}},
        DetectCase{"see https://example.com then call +44 20 7946 0958",
            {open("https://example.com"), call("+44 20 7946 0958")}},
        DetectCase{"650-253-0000 twice: 650-253-0000", {call("650-253-0000")}},
        DetectCase{"visit www.example.org/docs, thanks", {open("http://www.example.org/docs")}},
        DetectCase{"write to someone@example.com please", {}},
        DetectCase{"mailto:someone@example.com", {}},
        DetectCase{"ftp://files.example.com/a", {}},
        DetectCase{"open main.rs and notes.txt", {}},
        DetectCase{"Ship to 1 Infinite Loop\nCupertino, CA 95014 today", {map("1 Infinite Loop, Cupertino, CA 95014")}},
        DetectCase{"Office: 350 Fifth Ave Suite 100, New York, NY 10118",
            {map("350 Fifth Ave Suite 100, New York, NY 10118")}},
        DetectCase{"Hauptstraße 5\n10115 Berlin", {map("Hauptstraße 5, 10115 Berlin")}},
        DetectCase{"a https://a.example b https://b.example c https://c.example d https://d.example e https://e.example "
                   "f https://f.example",
            {open("https://a.example"), open("https://b.example"), open("https://c.example"),
                open("https://d.example")}},
        DetectCase{"(see https://en.example.org/wiki/Foo_(bar))", {open("https://en.example.org/wiki/Foo_(bar)")}},
        DetectCase{"", {}}));

TEST(SmartAction, DetectionStopsAbove500Characters)
{
    std::string text = "https://example.com ";
    text.resize(500, 'x');
    EXPECT_EQ(SmartAction::detected(text), (Actions{open("https://example.com")}));
    text += 'x';
    EXPECT_EQ(SmartAction::detected(text), Actions{});
}

TEST(DataDetector, ReportsWhereEachMatchLies)
{
    const std::string text = "mail a@b.de or 1 Main St, Springfield, IL 62701";
    const auto found = detect::matches(text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (detect::Match{detect::Kind::link, 5, 6, "mailto:a@b.de"}));
    EXPECT_EQ(found[1].kind, detect::Kind::address);
    EXPECT_EQ(text.substr(found[1].offset, found[1].length), "1 Main St, Springfield, IL 62701");
}

} // namespace
} // namespace quillmere
