#include "core/capture/ScreenshotPunctuation.h"
#include "core/capture/ScreenshotTable.h"
#include "core/capture/ScreenshotTranslation.h"
#include "core/capture/SensitiveText.h"
#include "core/capture/TextPatch.h"

#include <gtest/gtest.h>

#include <random>

namespace quillmere {
namespace {

// Random bytes drawn mostly from the characters the text functions care
// about, with invalid UTF-8, control characters and stray surrogate bytes.
std::string randomText(std::mt19937& random, std::size_t size)
{
    static const std::vector<std::string> pieces = {
        "a", "Z", "7", "0", " ", "\t", "\n", "\r", ".", ",", ":", "=", "@", "+", "-", "_", "/", "(", ")", "'",
        "\"", "%", "X", "eyJ", "http://", "www.", "password", "密码", "：", "，", "。", "“", "”", "、", "（",
        "\xC3\xA9", "e\xCC\x81", "\xF0\x9F\x91\x8D", "\xF0\x9D\x9F\x8F", "\x80", "\xC3", "\xED\xA0\x80", "\xFF",
        std::string(1, '\0'), "\x1B", "\x7F",
    };
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string out;
    while (out.size() < size)
        out += pieces[pick(random)];
    return out;
}

void exercise(const std::string& text)
{
    const std::set<SensitiveText::Kind> all(SensitiveText::allCases.begin(), SensitiveText::allCases.end());
    for (const auto& m : SensitiveText::find(text, all)) {
        ASSERT_LE(m.range.start, m.range.end);
        ASSERT_LE(m.range.end, text.size());
    }
    convert(ScreenshotPunctuation::chinese, text);
    convert(ScreenshotPunctuation::english, text);
    ScreenshotTable::field(text);
    const std::vector<ScreenshotLine> lines = {
        {text, {0, 0, 100, 20}, {}},
        {text, {150, 0, 100, 20}, std::vector<PixelRect>(3, PixelRect{150, 0, 10, 20})},
    };
    ScreenshotTable::tsv(lines);
    ScreenshotTranslation::replacements(lines, {{"1", text}, {text, "x"}});
    TextPatch::unchanged(text, text + "x");
    const std::vector<uint8_t> pixels(text.begin(), text.end());
    TextPatch::colors(pixels, 7, 3, 28);
}

TEST(CaptureTextRobustness, SurvivesHostileText)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round)
        exercise(randomText(random, 1 + round * 7));
    exercise(randomText(random, 1 << 20));
}

} // namespace
} // namespace quillmere
