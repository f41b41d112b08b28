#include "app/shelf/CardFaces.h"
#include "app/shelf/ShelfCard.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

struct NoteCase {
    const char* what;
    QString text;
    faces::Note note;
};

TEST(CardFaces, NoteSplitsTitleAndBody)
{
    const std::vector<NoteCase> cases = {
        {"one word between spaces", "  hello  ", {"hello", "", true}},
        {"39 characters", QString(39, 'a'), {QString(39, 'a'), "", true}},
        {"40 characters", QString(40, 'a'), {QString(40, 'a'), "", false}},
        {"empty lines vanish", "Title\n\n\nBody", {"Title", "Body", false}},
        {"every kind of break", "a\r\nb\u2028c\u0085d", {"a", "b\nc\nd", false}},
        {"only blanks keep the untrimmed text", " \n \n", {" \n \n", "", true}},
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faces::note(c.text), c.note);
    }
}

struct CodeCase {
    const char* what;
    QString text;
    int maxLines;
    std::vector<QString> rows;
};

TEST(CardFaces, CodeDropsSharedIndentation)
{
    const std::vector<CodeCase> cases = {
        {"4, empty, 8, 4", "    a\n\n        b\n    c", 10, {"a", "", "    b", "c"}},
        {"a tab counts as one", "\tx\n    y", 10, {"x", "   y"}},
        {"blank lines do not lower it", "    a\n  \n    b", 10, {"a", "", "b"}},
        {"only the kept lines decide", "    a\nb", 1, {"a"}},
        {"no lines at all", "x", 0, {}},
        {"no line feed", "one", 3, {"one"}},
        {"empty text", "", 3, {""}},
        {"a line feed at the end", "a\n", 3, {"a", ""}},
        {"only line feeds, more than kept", QString(1000, u'\n'), 3, {"", "", ""}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(faces::codeRows(c.text, c.maxLines), c.rows);
    }
    EXPECT_EQ(faces::sharedIndent({}), 0);
    EXPECT_EQ(faces::sharedIndent({" ", "\t"}), 0);
}

TEST(CardFaces, CodeRunsReadLikeTheLine)
{
    const QString line = "let x = \"a\" // note";
    QString joined;
    bool comment = false, keyword = false;
    for (const faces::Run& run : faces::colored(line)) {
        joined += run.text;
        comment = comment || (run.text.startsWith("//") && run.colour == QColor::fromRgbF(0.45f, 0.45f, 0.45f));
        keyword = keyword || (run.text == "let" && run.colour == QColor::fromRgbF(0.99f, 0.37f, 0.64f));
    }
    EXPECT_EQ(joined, line);
    EXPECT_TRUE(comment);
    EXPECT_TRUE(keyword);
    EXPECT_TRUE(faces::colored("").empty());
}

// The code face tokenizes no more of a row than shows; what shows is the
// same as for the row cut well past the edge.
TEST(CardFaces, AHugeRowOfCodePaintsAsItsVisibleStart)
{
    const QString row = QStringLiteral("let value = \"a string\" + 42; // ") + QString(100'000, u'x');
    const auto painted = [](const QString& text) {
        QImage image(240, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        faces::paintCode(painter, QRectF(0, 0, 240, 60), text, 3, 10.5);
        return image;
    };
    const QString twoRows = row + "\n\tif (x) { return \"" + QString(50'000, u'y');
    EXPECT_EQ(painted(twoRows), painted(row.left(200) + "\n\tif (x) { return \"" + QString(150, u'y')));
    const auto runs = faces::colored(row, 20);
    QString joined;
    for (const faces::Run& run : runs)
        joined += run.text;
    EXPECT_EQ(joined, row.left(20));
}

TEST(CardFaces, MonogramLetterAndColours)
{
    EXPECT_EQ(faces::monogramLetter("github.com"), "G");
    EXPECT_EQ(faces::monogramLetter(""), QString(QChar(0x2022)));
    EXPECT_EQ(faces::monogramLetter("ßx"), "SS");
    const auto [from, to] = faces::monogramColours(0.95);
    EXPECT_NEAR(from.hsvHueF(), 0.95, 0.001);
    EXPECT_NEAR(to.hsvHueF(), 0.03, 0.001);
}

TEST(CardFaces, FilesTitleAndHomeFolder)
{
    using Paths = std::vector<std::filesystem::path>;
    EXPECT_EQ(faces::filesTitle({"/home/ann/Desktop/a.pdf"}), "a.pdf");
    EXPECT_EQ(faces::filesTitle(Paths(5, "/x")), "5 files");
    EXPECT_EQ(faces::filesTitle({}), "0 files");
    EXPECT_EQ(faces::filesSubtitle({"/home/ann/Desktop/a.pdf"}, "/home/ann"), "~/Desktop");
    // Another user whose name starts the same keeps their folder.
    EXPECT_EQ(faces::filesSubtitle({"/home/anna/x/y"}, "/home/ann"), "/home/anna/x");
    EXPECT_EQ(faces::filesSubtitle({"/home/ann/y"}, "/home/ann"), "~");
    EXPECT_EQ(faces::filesSubtitle({}, "/home/ann"), "");
}

TEST(CardFaces, CheckerboardFillsEveryOtherSquare)
{
    const std::vector<QRect> squares = faces::checkerSquares(QSize(20, 10));
    EXPECT_EQ(squares, (std::vector<QRect>{QRect(0, 0, 8, 8), QRect(16, 0, 8, 8), QRect(8, 8, 8, 8)}));
}

TEST(ShelfCardRules, EmailLines)
{
    using Lines = std::pair<QString, QString>;
    EXPECT_EQ(ShelfCard::emailLines("ann@example.com"), Lines("ann", "@example.com"));
    EXPECT_EQ(ShelfCard::emailLines("plain"), Lines("plain", "@"));
    EXPECT_EQ(ShelfCard::emailLines("a@b@c"), Lines("a", "@b@c"));
    EXPECT_EQ(ShelfCard::emailLines("@@ann@x"), Lines("ann", "@x"));
    EXPECT_EQ(ShelfCard::emailLines("@"), Lines("@", "@"));
}

TEST(ShelfCardRules, ColourValuesAndInk)
{
    EXPECT_EQ(ShelfCard::colourValues({0.5, 1, 0, 1, ""}), "R 127  G 255  B 0");
    EXPECT_EQ(ShelfCard::colourValues({1, 1, 1, 0.5, ""}), "R 255  G 255  B 255  A 50%");
    // Luminance exactly 0.62 keeps white ink; just above it turns black.
    const ClipLook::RGBA atThreshold{0.62, 0.62, 0.62, 1, ""};
    const ClipLook::RGBA above{0.63, 0.63, 0.63, 1, ""};
    EXPECT_EQ(ShelfCard::ink(atThreshold).red(), 255);
    EXPECT_EQ(ShelfCard::ink(above).red(), 0);
}

TEST(ShelfCardRules, BadgesOnTheFirstNine)
{
    EXPECT_EQ(ShelfCard::badge(0), QString("Ctrl+1"));
    EXPECT_EQ(ShelfCard::badge(8), QString("Ctrl+9"));
    EXPECT_EQ(ShelfCard::badge(9), std::nullopt);
    EXPECT_EQ(ShelfCard::firstLine(std::string("\n\r\nInvoice\nTotal")), QString("Invoice"));
    EXPECT_EQ(ShelfCard::firstLine(std::nullopt), std::nullopt);
    EXPECT_EQ(ShelfCard::characterCount("e\u0301👍🏽"), 2);
}

TEST(ShelfCardRules, PinnedCodeAndColourCardsShowNoPin)
{
    // The pin's yellow appears on a pinned link card and not on a code card.
    const auto yellowPixels = [](const ShelfCard& card) {
        QImage image(216, 168, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        card.paint(painter, QRectF(0, 0, 216, 168));
        painter.end();
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 100; x < 216; ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() > 170 && c.blue() < 60;
            }
        return count;
    };
    ShelfCard link;
    link.item.kind = ClipKind::link;
    link.item.text = "https://example.com";
    link.item.pinned = true;
    link.look = ClipLook{ClipLook::Link{"example.com", ""}};
    link.index = 12;
    ShelfCard code = link;
    code.item.kind = ClipKind::text;
    code.look = ClipLook{ClipLook::Code{}};
    EXPECT_GT(yellowPixels(link), 5);
    EXPECT_EQ(yellowPixels(code), 0);
}

} // namespace
} // namespace quillmere
