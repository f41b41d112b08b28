#include "platform/foundation/RtfWriter.h"

#include <gtest/gtest.h>

namespace quillmere::styled {
namespace {

Document oneRun(std::string text, Style style = {})
{
    return Document{{Paragraph{{styled::Run{std::move(text), std::move(style)}}, Alignment::natural}}};
}

// The body of a one-run document: what stands between the run's style words and its closing brace.
std::string runText(const std::string& rtf)
{
    const auto start = rtf.find("\\fs24 ") + 6;
    return rtf.substr(start, rtf.rfind("}}") - start);
}

TEST(RtfWriter, EscapesText)
{
    struct Case {
        std::string text;
        std::string rtf;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a\\b", "a\\\\b"},
        {"{x}", "\\{x\\}"},
        {"tab\there", "tab\\tab here"},
        {"one\xe2\x80\xa8two", "one\\line two"},
        {"bell\x07gone", "bellgone"},
        {"caf\xc3\xa9", "caf\\u233?"},
        {"\xe4\xbd\xa0", "\\u20320?"},
        {"\xef\xbf\xbd", "\\u-3?"},                    // U+FFFD is above 32767
        {"\xf0\x9f\x98\x80", "\\u-10179?\\u-8704?"},   // U+1F600 as a surrogate pair
        {"bad \xff byte", "bad \\u-3? byte"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(runText(rtf(oneRun(item.text))), item.rtf) << item.text;
}

TEST(RtfWriter, WritesADocument)
{
    Style bold;
    bold.bold = true;
    bold.pointSize = 10.5;
    bold.fontFamily = "DejaVu Sans";
    bold.colour = Colour{255, 0, 0};
    Style link;
    link.link = "https://example.org/?q=\"x\"";
    link.underline = true;
    Style linkItalic = link;
    linkItalic.italic = true;
    Style struck;
    struck.strike = true;
    const Document document{{
        Paragraph{{styled::Run{"Title", bold}}, Alignment::centre},
        Paragraph{{styled::Run{"see ", {}}, styled::Run{"this ", link}, styled::Run{"page", linkItalic}, styled::Run{" gone", struck}}, Alignment::justified},
    }};
    EXPECT_EQ(rtf(document),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
              "{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil DejaVu Sans;}}\n"
              "{\\colortbl;\\red255\\green0\\blue0;}\n"
              "\\pard\\qc {\\f1\\fs21\\b\\cf1 Title}\\par\n"
              "\\pard\\qj {\\f0\\fs24 see }"
              "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/?q=%22x%22\"}}"
              "{\\fldrslt {\\f0\\fs24\\ul this }{\\f0\\fs24\\i\\ul page}}}"
              "{\\f0\\fs24\\strike  gone}}");
}

TEST(RtfWriter, OutputIsSevenBit)
{
    Style style;
    style.fontFamily = "\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91;x"; // a Chinese family name with a semicolon
    const std::string out = rtf(oneRun("\xe4\xb8\x96\xe7\x95\x8c \xf0\x9f\x8c\x8d", style));
    for (char c : out)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << out;
    EXPECT_NE(out.find("{\\f1\\fnil \\u24494?\\u-28817?\\u-26939?\\u-24879?x;}"), std::string::npos) << out;
}

TEST(RtfWriter, EmptyDocumentIsValid)
{
    EXPECT_EQ(rtf(Document{}), "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil Helvetica;}}\n{\\colortbl;}\n}");
}

} // namespace
} // namespace quillmere::styled
