#include "platform/foundation/Log.h"
#include "platform/media/DigitGroups.h"
#include "platform/media/TesseractEngine.h"
#include "platform/media/TextRecognizer.h"
#include "tests/platform/media/Pictures.h"

#include <thread>

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace quillmere {
namespace {

using testing::DrawnText;
using testing::paperWithText;
using testing::toBitmapPicture;

QImage threeLines()
{
    return paperWithText(900, 400,
                         {{"Quarterly report draft", 40, 80, 36},
                          {"Meeting moved to Friday", 40, 200, 36},
                          {"Bring the signed forms", 40, 320, 36}});
}

TEST(TextRecognizer, BlankPictureGivesEmptyText)
{
    const auto text = TextRecognizer::recognize(toBitmapPicture(paperWithText(640, 400, {})));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
}

// White words with a soft grey shadow on a light page, as a watermark signs
// a light screenshot: no dark ink anywhere.
TEST(TextRecognizer, FaintWhiteWordsWithAShadowAreRead)
{
    QImage page(520, 110, QImage::Format_RGBA8888);
    page.fill(QColor(246, 246, 248));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    for (int blur = 3; blur >= 1; --blur) {
        painter.setPen(QColor(0, 0, 0, 40));
        painter.drawText(QPointF(20 + blur, 70 + blur), QStringLiteral("Signed Studio"));
    }
    painter.setPen(Qt::white);
    painter.drawText(QPointF(20, 70), QStringLiteral("Signed Studio"));
    painter.end();
    const auto text = TextRecognizer::recognize(toBitmapPicture(page));
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("Studio"), std::string::npos) << *text;
}

TEST(TextRecognizer, ThreeLinesComeBackInOrder)
{
    const auto text = TextRecognizer::recognize(toBitmapPicture(threeLines()));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "Quarterly report draft\nMeeting moved to Friday\nBring the signed forms");
}

TEST(TextRecognizer, LinesAndWordsCarryBoxesAndConfidences)
{
    for (const auto correction : {TextRecognizer::Correction::language, TextRecognizer::Correction::none}) {
        const auto lines = TextRecognizer::recognizeLines(toBitmapPicture(threeLines()), correction);
        ASSERT_TRUE(lines.has_value());
        ASSERT_EQ(lines->size(), 3u);
        const auto& second = (*lines)[1];
        EXPECT_EQ(second.text, "Meeting moved to Friday");
        // Drawn at x 40 with its baseline at y 200, 36 px tall: pixels from the top left.
        EXPECT_NEAR(second.box.minX(), 40, 6);
        EXPECT_GT(second.box.minY(), 160);
        EXPECT_LE(second.box.maxY(), 212);
        EXPECT_GT(second.confidence, 0.5f);
        ASSERT_EQ(second.words.size(), 4u);
        EXPECT_EQ(second.words[3].text, "Friday");
        EXPECT_GT(second.words[3].box.minX(), second.words[2].box.maxX());
        EXPECT_GT(second.words[3].confidence, 0.5f);
    }
}

TEST(TextRecognizer, ChineseComesBackWithoutSpaces)
{
    const auto picture = paperWithText(500, 160, {{QString::fromUtf8("你好世界"), 40, 100, 56}});
    const auto text = TextRecognizer::recognize(toBitmapPicture(picture));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "你好世界");
}

// Test card numbers (they pass the Luhn check) in the layouts pages show
// them: groups of 4-4-4-4 and 4-6-5, with and without spaces.
const std::vector<std::string> kCardLayouts{"4111 1111 1111 1111", "5555 5555 5555 4444", "3782 822463 10005",
                                            "3714 496353 98431",   "4111111111111111",    "378282246310005"};

// A number as the customer page shows it: DejaVu Sans, whose narrow digits
// with wide side bearings once ran the groups together.
QImage numberLine(const std::string& number)
{
    QImage page(1100, 120, QImage::Format_RGBA8888);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    painter.setFont(font);
    painter.setPen(QColor(0x1d, 0x23, 0x2f));
    painter.drawText(QPointF(40, 76), QString::fromStdString(number));
    return page;
}

std::vector<std::string> lineTexts(const QImage& picture)
{
    std::vector<std::string> texts;
    const auto lines = TextRecognizer::recognizeLines(toBitmapPicture(picture), TextRecognizer::Correction::none);
    for (const auto& line : lines.value_or(std::vector<TextRecognizer::Line>{}))
        texts.push_back(line.text);
    return texts;
}

TEST(TextRecognizer, CardNumbersComeBackGroupedAsShown)
{
    for (const std::string& number : kCardLayouts)
        EXPECT_EQ(lineTexts(numberLine(number)), std::vector<std::string>{number});
}

TEST(TextRecognizer, TheCustomerPageReadsItsCardNumberInGroups)
{
    const QImage page(QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/platform/media/fixtures/customer-page-en.png"));
    ASSERT_FALSE(page.isNull());
    const std::vector<std::string> texts = lineTexts(page);
    EXPECT_NE(std::ranges::find(texts, std::string("Card 4111 1111 1111 1111")), texts.end()) << ::testing::PrintToString(texts);
}

// Symbols of one word, left to right, `gaps` apart; each 18 wide, 29 high.
TextRecognizer::Word wordOf(const std::string& characters, const std::vector<double>& gaps)
{
    TextRecognizer::Word word{characters, {}, 0.9f, {}};
    double x = 100;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        word.symbols.push_back({characters.substr(i, 1), PixelRect{x, 50, 18, 29}});
        x += 18 + (i < gaps.size() ? gaps[i] : 0);
    }
    word.box = PixelRect{100, 50, x - 100, 29};
    return word;
}

TEST(DigitGroups, AWordSplitsOnlyBetweenDigitsAtGapsAsWideAsASpace)
{
    struct Case {
        const char* what;
        std::string characters;
        std::vector<double> gaps;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases{
        {"groups run together", "111111111111", {8, 8, 8, 20, 8, 8, 8, 21, 8, 8, 8}, {"1111", "1111", "1111"}},
        {"evenly spaced digits", "4111111111111111", std::vector<double>(15, 8), {"4111111111111111"}},
        {"a gap wider than usual but narrow beside the digits", "20191", {2, 3, 2, 7}, {"20191"}},
        {"too few digits to tell", "111", {20, 8}, {"111"}},
        {"a wide gap between letters", "Wide1111", {8, 8, 25, 8, 8, 8, 8}, {"Wide1111"}},
        {"a wide gap between a letter and a digit", "ab1111", {3, 20, 8, 8, 8}, {"ab1111"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        for (const auto& word : media::splitDigitGroups(wordOf(c.characters, c.gaps)))
            words.push_back(word.text);
        EXPECT_EQ(words, c.words) << c.what;
    }
    const auto parts = media::splitDigitGroups(wordOf("11111111", {8, 8, 8, 20, 8, 8, 8}));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].box.x, parts[1].symbols.front().box.x);
    EXPECT_EQ(parts[0].box.x + parts[0].box.width, parts[0].symbols.back().box.x + 18);
    EXPECT_EQ(parts[1].symbols.size(), 4u);
}

TEST(TextRecognizer, EmptyPictureFails)
{
    EXPECT_FALSE(TextRecognizer::recognize(Bitmap()).has_value());
    Bitmap broken(20, 20);
    broken.pixels.resize(10);
    EXPECT_FALSE(TextRecognizer::recognize(broken).has_value());
}

TEST(TextRecognizer, RecognitionThreadsRunOneOpenMpThreadEach)
{
    std::optional<int> before;
    std::optional<int> after;
    std::thread worker([&] {
        before = media::openMpMaxThreads();
        media::useOneOpenMpThread();
        after = media::openMpMaxThreads();
    });
    worker.join();
    ASSERT_TRUE(after) << "Tesseract brings the OpenMP runtime";
    EXPECT_EQ(*after, 1);
    if (std::thread::hardware_concurrency() > 1)
        EXPECT_GT(*before, 1) << "the limit is the thread's own, not the process's";
    EXPECT_EQ(media::openMpMaxThreads(), before) << "other threads keep theirs";
}

TEST(TextRecognizer, EngineWithoutLanguageDataDoesNotStart)
{
    QTemporaryDir empty;
    EXPECT_EQ(media::TesseractEngine::start(TextRecognizer::Correction::language, empty.path().toStdString() + "/"),
              nullptr);
}

// In a fresh process of its own: the pool's engines live for the process.
TEST(TextRecognizerDeathTest, MissingLanguageDataIsLoggedOnceAndFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir empty;
    const std::string folder = empty.path().toStdString() + "/";
    EXPECT_EXIT(
        {
            ::setenv("TESSDATA_PREFIX", folder.c_str(), 1);
            logging::Capture log;
            const bool failed = !TextRecognizer::recognize(toBitmapPicture(threeLines())).has_value();
            const bool unavailable = !TextRecognizer::available();
            const bool failedAgain = !TextRecognizer::recognizeLines(toBitmapPicture(threeLines())).has_value();
            int reports = 0;
            for (const auto& entry : log.entries())
                reports += entry.message.find("Text recognition is unavailable") != std::string::npos;
            std::_Exit(failed && unavailable && failedAgain && reports == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quillmere
