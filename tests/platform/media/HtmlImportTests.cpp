#include "platform/media/HtmlImport.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere {
namespace {

using namespace std::chrono_literals;

bool isSevenBit(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST(HtmlImport, StylesBecomeTheModel)
{
    const auto document = HtmlImport::documentFromHtml(
        "<p style=\"text-align:center\"><b>Bold</b> <i>it</i> <u>under</u> <s>gone</s></p>"
        "<p style=\"text-align:right\"><span style=\"font-family:'DejaVu Serif'; font-size:16px; color:#cc2200\">"
        "red</span> <a href=\"https://example.org/a?b=1&amp;c=2\">the link</a></p>");
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->paragraphs.size(), 2u);
    const auto& first = document->paragraphs[0];
    EXPECT_EQ(first.alignment, styled::Alignment::centre);
    auto runWith = [](const styled::Paragraph& paragraph, const std::string& text) {
        for (const auto& run : paragraph.runs) {
            if (run.text == text)
                return run.style;
        }
        ADD_FAILURE() << "no run " << text;
        return styled::Style{};
    };
    EXPECT_TRUE(runWith(first, "Bold").bold);
    EXPECT_TRUE(runWith(first, "it").italic);
    EXPECT_TRUE(runWith(first, "under").underline);
    EXPECT_TRUE(runWith(first, "gone").strike);
    EXPECT_FALSE(runWith(first, "Bold").italic);

    const auto& second = document->paragraphs[1];
    EXPECT_EQ(second.alignment, styled::Alignment::right);
    const auto red = runWith(second, "red");
    EXPECT_EQ(red.fontFamily, "DejaVu Serif");
    EXPECT_EQ(red.pointSize, 12.0); // 16 px
    EXPECT_EQ(red.colour, (styled::Colour{0xcc, 0x22, 0x00}));
    EXPECT_EQ(runWith(second, "the link").link, "https://example.org/a?b=1&c=2");
}

TEST(HtmlImport, RtfIsSevenBitWithEscapes)
{
    const auto rtf = HtmlImport::rtfFromHtml(
        "<html><head><meta charset=\"utf-8\"></head><body>"
        "<p><b style=\"font-size:16px\">Back\\slash {braces}</b> caf\xc3\xa9 \xe4\xbd\xa0\xe5\xa5\xbd \xf0\x9f\x98\x80 "
        "<a href=\"https://example.org/x\">here</a></p></body></html>");
    ASSERT_TRUE(rtf.has_value());
    EXPECT_TRUE(isSevenBit(*rtf));
    EXPECT_EQ(rtf->rfind("{\\rtf1", 0), 0u);
    for (const char* expected : {"Back\\\\slash \\{braces\\}", "\\fs24\\b ", "caf\\u233?", "\\u20320?\\u22909?",
                                 "\\u-10179?\\u-8704?", "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/x\"}}"}) {
        EXPECT_NE(rtf->find(expected), std::string::npos) << expected << "\n" << *rtf;
    }
}

TEST(HtmlImport, NothingVisibleGivesNothing)
{
    for (const char* html : {"", "   ", "<p>  </p>", "<html><body><img src=\"picture.png\"></body></html>"})
        EXPECT_FALSE(HtmlImport::rtfFromHtml(html).has_value()) << html;
}

TEST(HtmlImport, PicturesNamingAFifoAreNotRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string fifo = folder.filePath("pipe").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string html = "<html><head><link rel=\"stylesheet\" href=\"" + fifo + "\"></head><body><p>before<img src=\""
        + fifo + "\"><img src=\"file://" + fifo + "\">after</p></body></html>";

    // Off the interface thread, as the app converts.
    auto conversion = std::async(std::launch::async, [&] { return HtmlImport::rtfFromHtml(html); });
    const bool finished = conversion.wait_for(5s) == std::future_status::ready;
    if (!finished) {
        // Let a blocked reader go so the test can end.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ASSERT_TRUE(finished) << "the import opened the FIFO";
    const auto rtf = conversion.get();
    ASSERT_TRUE(rtf.has_value());
    EXPECT_NE(rtf->find("before"), std::string::npos);
    EXPECT_NE(rtf->find("after"), std::string::npos) << *rtf;
}

TEST(HtmlImport, RemotePicturesAreNotFetched)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort());
    const std::string html = "<html><head><link rel=\"stylesheet\" href=\"" + base + "/style.css\"></head><body>"
        "<p style=\"background-image:url(" + base + "/back.png)\">text<img src=\"" + base + "/picture.png\"></p>"
        "</body></html>";
    ASSERT_TRUE(HtmlImport::rtfFromHtml(html).has_value());
    EXPECT_FALSE(server.waitForNewConnection(300));
    QTest::qWait(50);
    EXPECT_FALSE(server.hasPendingConnections());
}

} // namespace
} // namespace quillmere
