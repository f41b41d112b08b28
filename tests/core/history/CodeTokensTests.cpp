#include "core/history/CodeTokens.h"
#include "core/support/Graphemes.h"

#include <gtest/gtest.h>

#include <random>

namespace quillmere {
namespace {

using CodeTokens::Kind;
using CodeTokens::Token;
using Tokens = std::vector<Token>;

struct TokenCase {
    const char* input;
    Tokens expected;
};

class CodeTokensTable : public ::testing::TestWithParam<TokenCase> { };

TEST_P(CodeTokensTable, SplitsAsExpected)
{
    EXPECT_EQ(CodeTokens::tokenize(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Shapes, CodeTokensTable,
    ::testing::Values(
        TokenCase{"", {}},
        TokenCase{"let x = 10;",
            {{"let", Kind::keyword}, {" x ", Kind::plain}, {"=", Kind::punctuation}, {" ", Kind::plain},
                {"10", Kind::number}, {";", Kind::punctuation}}},
        TokenCase{"a // b\nc", {{"a ", Kind::plain}, {"// b\nc", Kind::comment}}},
        TokenCase{"# title", {{"# title", Kind::comment}}},
        TokenCase{"foo #bar", {{"foo ", Kind::plain}, {"#bar", Kind::comment}}},
        TokenCase{"a#b", {{"a#b", Kind::plain}}},
        TokenCase{"a\n#b", {{"a\n#b", Kind::plain}}},
        TokenCase{"#include <a.h>",
            {{"#include ", Kind::plain}, {"<", Kind::punctuation}, {"a", Kind::plain}, {".", Kind::punctuation},
                {"h", Kind::plain}, {">", Kind::punctuation}}},
        TokenCase{"'it\\'s'", {{"'it\\'s'", Kind::string}}},
        TokenCase{"x = \"open\nstill", {{"x ", Kind::plain}, {"=", Kind::punctuation}, {" ", Kind::plain},
                                           {"\"open\nstill", Kind::string}}},
        TokenCase{"`a\\`", {{"`a\\`", Kind::string}}},
        TokenCase{"Let NULL", {{"Let NULL", Kind::plain}}},
        TokenCase{"SELECT * FROM t",
            {{"SELECT", Kind::keyword}, {" ", Kind::plain}, {"*", Kind::punctuation}, {" ", Kind::plain},
                {"FROM", Kind::keyword}, {" t", Kind::plain}}},
        TokenCase{"0x1F", {{"0x1F", Kind::number}}},
        TokenCase{"1.2.3", {{"1.2.3", Kind::number}}},
        TokenCase{"10px", {{"10", Kind::number}, {"px", Kind::plain}}},
        TokenCase{"10em", {{"10e", Kind::number}, {"m", Kind::plain}}},
        TokenCase{"_init2 x1_y", {{"_init2 x1_y", Kind::plain}}},
        TokenCase{"/* c */",
            {{"/", Kind::punctuation}, {"*", Kind::punctuation}, {" c ", Kind::plain}, {"*", Kind::punctuation},
                {"/", Kind::punctuation}}},
        // A CR LF pair is one character, so it cannot split a "//".
        TokenCase{"a\r\nb", {{"a\r\nb", Kind::plain}}},
        TokenCase{"from é", {{"from", Kind::keyword}, {" é", Kind::plain}}}));

TEST(CodeTokens, KeywordSetHoldsTheDistinctEntries)
{
    EXPECT_EQ(CodeTokens::keywords().size(), 71u);
    EXPECT_TRUE(CodeTokens::keywords().contains("elif"));
    EXPECT_FALSE(CodeTokens::keywords().contains("Let"));
}

std::string randomText(std::mt19937& random)
{
    static const std::vector<std::string> pieces{"a", "Z", "_", "0", "9", "x", ".", "/", "#", "\"", "'", "`", "\\",
        " ", "\t", "\n", "\r\n", "{", ";", "let", "#include", "é", "e\u0301", "🇩🇪", "中", "\xff", "\xc3", "\x01",
        "interface", "for", "mat", "//"};
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string text;
    for (auto n = length(random); n > 0; --n)
        text += pieces[pick(random)];
    return text;
}

TEST(CodeTokens, TokensJoinBackToTheInputAndPlainRunsAreMerged)
{
    std::mt19937 random(20240501);
    for (int round = 0; round < 3000; ++round) {
        const auto text = randomText(random);
        const auto tokens = CodeTokens::tokenize(text);
        std::string joined;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            joined += tokens[i].text;
            ASSERT_FALSE(tokens[i].text.empty());
            if (i > 0) {
                ASSERT_FALSE(tokens[i].kind == Kind::plain && tokens[i - 1].kind == Kind::plain) << text;
            }
        }
        ASSERT_EQ(joined, text);
    }
}

// What tokenize(text, k) must give: the whole text's tokens cut after k
// characters.
std::vector<CodeTokens::Token> cutAfter(const std::string& text, std::size_t k)
{
    const auto characters = utf8::graphemes(text);
    std::vector<CodeTokens::Token> out;
    std::size_t at = 0;
    for (const auto& token : CodeTokens::tokenize(text)) {
        if (at >= k)
            break;
        std::size_t bytes = 0;
        std::size_t taken = 0;
        while (bytes < token.text.size()) {
            const std::size_t size = characters[at].size();
            if (at < k) {
                taken += size;
            }
            bytes += size;
            ++at;
        }
        out.push_back({token.text.substr(0, taken), token.kind});
    }
    return out;
}

TEST(CodeTokens, ThePrefixOfALineHasTheTokensOfTheWholeLine)
{
    std::mt19937 random(20261217);
    for (int round = 0; round < 1500; ++round) {
        const auto text = randomText(random);
        const std::size_t count = utf8::graphemes(text).size();
        for (std::size_t k = 0; k <= count + 1; ++k)
            ASSERT_EQ(CodeTokens::tokenize(text, k), cutAfter(text, k)) << text << " cut after " << k;
    }
    // Whether "#" starts a comment is decided by the whole line.
    const std::string late = "x #y" + std::string(50, ' ') + "#include";
    EXPECT_EQ(CodeTokens::tokenize(late, 4), (std::vector<CodeTokens::Token>{{"x #y", Kind::plain}}));
    EXPECT_EQ(CodeTokens::tokenize("x #y", 4).back().kind, Kind::comment);
    // A word cut short is no keyword when the whole one is none.
    EXPECT_EQ(CodeTokens::tokenize("format", 3), (std::vector<CodeTokens::Token>{{"for", Kind::plain}}));
}

} // namespace
} // namespace quillmere
