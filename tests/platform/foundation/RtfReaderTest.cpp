#include "platform/foundation/RtfReader.h"
#include "platform/foundation/RtfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmere::styled {
namespace {

// The text of every paragraph, joined by line feeds.
std::string plain(const Document& document)
{
    std::string out;
    for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
        if (p > 0)
            out += '\n';
        for (const Run& run : document.paragraphs[p].runs)
            out += run.text;
    }
    return out;
}

struct TextCase {
    const char* what;
    std::string rtf;
    std::string text;
};

TEST(RtfReaderTest, DecodesTextInEveryEncoding)
{
    const std::vector<TextCase> cases = {
        {"plain words", R"({\rtf1\ansi Hello, world.})", "Hello, world."},
        {"paragraphs and a line break", R"({\rtf1 one\par two\line three\par})", "one\ntwo\u2028three"},
        {"cp1252 by default", R"({\rtf1\ansi caf\'e9 \'80})", "caf\u00e9 \u20ac"},
        {"another document code page", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "\u041f\u0440\u0438"},
        {"a font's charset picks its code page",
         R"({\rtf1\ansi{\fonttbl{\f0\fswiss Helvetica;}{\f1\fcharset128 MS Gothic;}}\f1 \'82\'a0\f0  x})",
         "\u3042 x"},
        {"\\u with its one fallback", R"({\rtf1 \u8364?\u-3913?!})", "\u20ac\uf0b7!"},
        {"\\uc2 skips two fallbacks", R"({\rtf1\uc2 \u12354\'82\'a0 next})", "\u3042 next"},
        {"\\uc0 skips none", R"({\rtf1\uc0 \u12354 x})", "\u3042x"},
        {"a character beyond the BMP", R"({\rtf1 \u-10179?\u-8704?})", "\U0001f600"},
        {"escaped braces and symbols", R"({\rtf1 \{a\}\\ b\~c\emdash d})", "{a}\\ b\u00a0c\u2014d"},
        {"skipped destinations", R"({\rtf1{\info{\title T}}{\*\generator Cocoa;}{\stylesheet{\s0 Normal;}}body})", "body"},
        {"pictures are skipped", R"({\rtf1 a{\pict\pngblip 89504e47}b})", "ab"},
    };
    for (const TextCase& each : cases) {
        SCOPED_TRACE(each.what);
        const auto document = readRtf(each.rtf);
        ASSERT_TRUE(document);
        EXPECT_EQ(plain(*document), each.text);
    }
}

TEST(RtfReaderTest, ReadsFontsColoursFormatsAndLinks)
{
    const auto document = readRtf(std::string(R"({\rtf1\ansi\deff1{\fonttbl{\f0\fswiss Helvetica Neue;}{\f1\fmodern Menlo;}})"
                                              R"({\colortbl;\red255\green0\blue0;}\qc plain \f0\fs36\b\cf1 Big\b0\cf0  )"
                                              R"({\field{\*\fldinst{HYPERLINK "https://example.com/x"}}{\fldrslt \ul site}}\par)"
                                              R"(\pard\i after})"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->paragraphs.size(), 2u);
    const Paragraph& first = document->paragraphs[0];
    EXPECT_EQ(first.alignment, Alignment::centre);
    ASSERT_EQ(first.runs.size(), 4u);
    EXPECT_EQ(first.runs[0].text, "plain ");
    EXPECT_EQ(first.runs[0].style.fontFamily, "Menlo"); // \deff
    EXPECT_EQ(first.runs[0].style.pointSize, 12.0);
    EXPECT_EQ(first.runs[1].text, "Big");
    EXPECT_EQ(first.runs[1].style.fontFamily, "Helvetica Neue");
    EXPECT_EQ(first.runs[1].style.pointSize, 18.0);
    EXPECT_TRUE(first.runs[1].style.bold);
    EXPECT_EQ(first.runs[1].style.colour, (Colour{255, 0, 0}));
    EXPECT_EQ(first.runs[2].text, " ");
    EXPECT_FALSE(first.runs[2].style.colour);
    EXPECT_EQ(first.runs[3].text, "site");
    EXPECT_EQ(first.runs[3].style.link, "https://example.com/x");
    EXPECT_TRUE(first.runs[3].style.underline);
    const Paragraph& second = document->paragraphs[1];
    EXPECT_EQ(second.alignment, Alignment::natural);
    ASSERT_EQ(second.runs.size(), 1u);
    EXPECT_TRUE(second.runs[0].style.italic);
    EXPECT_FALSE(second.runs[0].style.link);
}

TEST(RtfReaderTest, WithoutAFontTableRunsAreTwelvePointHelvetica)
{
    const auto document = readRtf(std::string(R"({\rtf1 word})"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->paragraphs.at(0).runs.at(0).style.fontFamily, "Helvetica");
    EXPECT_EQ(document->paragraphs.at(0).runs.at(0).style.pointSize, 12.0);
}

TEST(RtfReaderTest, ReadsWhatItsOwnWriterWrites)
{
    Style bold;
    bold.bold = true;
    bold.fontFamily = "Courier";
    bold.pointSize = 14;
    Document written;
    written.paragraphs.push_back({{{"Grüße ", {}}, {"日本", bold}}, Alignment::right});
    const auto read = readRtf(rtf(written));
    ASSERT_TRUE(read);
    EXPECT_EQ(plain(*read), "Grüße 日本");
    EXPECT_EQ(read->paragraphs.at(0).alignment, Alignment::right);
    EXPECT_EQ(read->paragraphs.at(0).runs.back().style.fontFamily, "Courier");
    EXPECT_TRUE(read->paragraphs.at(0).runs.back().style.bold);
}

TEST(RtfReaderTest, DamagedInputGivesWhatWasReadOrNothing)
{
    struct Case {
        const char* what;
        std::string rtf;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"not RTF", "plain text", std::nullopt},
        {"empty", "", std::nullopt},
        {"truncated", R"({\rtf1 half a sen)", "half a sen"},
        {"truncated escape", R"({\rtf1 ab\')", "ab"},
        {"truncated word", R"({\rtf1 ab\u)", "ab"},
        {"too many closings", R"({\rtf1 in}} out)", "in"},
        {"too deep", "{\\rtf1 top" + std::string(5000, '{') + "deep" + std::string(5000, '}') + "}", "top"},
        {"huge numbers", R"({\rtf1\fs99999999999999999999{\uc99999999999 \u99999999999999?}x\cf999999999999 y})", "\ufffdxy"},
        {"bad hex", R"({\rtf1 a\'zzb})", "azzb"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const auto document = readRtf(each.rtf);
        ASSERT_EQ(document.has_value(), each.text.has_value());
        if (document)
            EXPECT_EQ(plain(*document), *each.text);
    }
}

} // namespace
} // namespace quillmere::styled
