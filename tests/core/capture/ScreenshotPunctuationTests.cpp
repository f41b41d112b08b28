#include "core/capture/ScreenshotPunctuation.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(ScreenshotPunctuation, ConvertsToChinese)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Hello, world.", "Hello， world。"},
        {"see https://example.com/a?b=1,2. then", "see https://example.com/a?b=1,2. then"},
        {"open www.example.com，now!", "open www.example.com，now！"},
        {"pi 3.14, 1,234,567 at 12:30; mail a.b@c.org (or readme.md)",
         "pi 3.14， 1,234,567 at 12:30； mail a.b@c.org （or readme.md）"},
        {"\"a\" \"b\"", "“a” “b”"},
        {"\"a\" \"", "“a” “"},
        {"'quoted' don't", "‘quoted’ don't"},
        {"他说'好'吧", "他说'好'吧"}, // letters of any script on both sides
        {"他说'好'", "他说'好‘"},
        {"[note]: 《书》…", "【note】： 《书》…"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(convert(ScreenshotPunctuation::chinese, in), out) << in;
}

TEST(ScreenshotPunctuation, ConvertsToEnglish)
{
    const std::pair<const char*, const char*> cases[] = {
        {"他说“你好”，然后走了。", "他说\"你好\",然后走了."},
        {"苹果、香蕉！‘好’？", "苹果,香蕉!'好'?"},
        {"（注）：【一】；", "(注):[一];"},
        {"《书》…", "《书》…"},
        {"Hello, world.", "Hello, world."},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(convert(ScreenshotPunctuation::english, in), out) << in;
}

TEST(ScreenshotPunctuation, ProtectedSpansMatchAPlainSearch)
{
    // A match may start right where the previous one ended.
    EXPECT_EQ(convert(ScreenshotPunctuation::chinese, "1.5a.b, x"), "1.5a.b， x");
    // A long run without a protected shape is searched once, not once per position.
    const std::string run(200000, 'a');
    EXPECT_EQ(convert(ScreenshotPunctuation::chinese, run + "."), run + "。");
}

} // namespace
} // namespace quillmere
