#include "core/history/ClipItem.h"
#include "core/history/ClipLook.h"
#include "core/history/CodeTokens.h"
#include "core/history/SmartAction.h"
#include "core/history/TextTransform.h"
#include "core/support/DataDetector.h"

#include <gtest/gtest.h>

#include <random>

using namespace std::string_literals;

namespace quillmere {
namespace {

// Runs one text through every classifier and transform; none may crash, and
// every answer must stay well-formed.
void exercise(const std::string& text)
{
    for (const auto kind : allClipKinds) {
        ClipItem item;
        item.kind = kind;
        item.text = text;
        item.ocrText = text;
        ClipLook::of(item);
        ClipLook::spoken(item);
        SmartAction::actions(item);
    }
    ClipLook::color(text);
    ClipLook::isEmail(text);
    ClipLook::looksLikeCode(text);
    ClipLook::hue(text);
    detect::matches(text);

    std::string joined;
    for (const auto& token : CodeTokens::tokenize(text))
        joined += token.text;
    ASSERT_EQ(joined, text);

    for (const auto transform : TextTransform::allCases()) {
        const auto result = transform.apply(text);
        ASSERT_TRUE(!result || !result->empty()) << transform.rawValue();
    }
    TextTransform::applicable(text);
}

std::string randomBytes(std::mt19937& random, std::size_t length)
{
    static const std::vector<std::string> pieces{"\x00"s, "\x01", "\x7f", "\xff", "\xc3", "\xe2\x80", "\xed\xa0\x80",
        "\r\n", "\n", "\t", " ", "\u2028", "\u0085", "{", "[", "\"", "\\", "%", "%4", "#", "rgb(", ")", "@", "://",
        "https://x.org/?utm_a=1", "QR: ", "é", "e\u0301", "中", "🇩🇪", "0x", "1", "=", "-", "_", "a", "Z"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string text;
    while (text.size() < length)
        text += pieces[pick(random)];
    return text;
}

TEST(BadInput, EmptyAndControlCharacters)
{
    exercise("");
    exercise(std::string(1, '\0'));
    exercise(std::string("\x01\x02\x1b[0m\x7f\r\r\n\x0b\x0c", 12));
    exercise("\xff\xfe\xfd");
    exercise("\xed\xa0\x80\xed\xb0\x80"); // encoded surrogates
    exercise("%");
    exercise("rgb(");
    exercise("#");
    exercise("QR: ");
}

TEST(BadInput, RandomTextsPassEverything)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> length(0, 120);
    for (int round = 0; round < 400; ++round)
        exercise(randomBytes(random, length(random)));
}

TEST(BadInput, OneMegabyteTexts)
{
    std::mt19937 random(11);
    exercise(randomBytes(random, 1 << 20));
    exercise(std::string(1 << 20, '['));
    std::string json = "{\"a\":[";
    while (json.size() < (1 << 20))
        json += "1.5, \"x\", ";
    exercise(json + "0]}");
}

} // namespace
} // namespace quillmere
