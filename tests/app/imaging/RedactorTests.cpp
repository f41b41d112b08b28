#include "tests/app/capture/DeliveryFixture.h"

#include "app/imaging/MarkText.h"
#include "app/imaging/Redactor.h"

#include <gtest/gtest.h>

#include <set>

namespace quillmere {
namespace {

using namespace testing;
using TextRecognizer::NormalizedRect;
using TextRecognizer::Observation;
using Kind = SensitiveText::Kind;

// The smallest rectangle holding every dark pixel.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRectF toQt(const Rect& rect)
{
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

TEST(Redactor, AnAddressAloneOnItsLineIsCoveredWithRoomToSpare)
{
    const QImage picture = DeliveryTest::text({"jane.doe@example.com"});
    const auto regions = Redactor::find(picture, Redactor::allKinds());
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].kind, Kind::email);
    const QRect ink = inkBounds(picture);
    EXPECT_TRUE(toQt(regions[0].rect).contains(QRectF(ink).adjusted(2, 2, -2, -2)))
        << regions[0].rect.minX() << "," << regions[0].rect.minY() << " " << regions[0].rect.width() << "x"
        << regions[0].rect.height();
    EXPECT_EQ(regions[0].rect, integral(regions[0].rect));
}

TEST(Redactor, TwoDetailsOfALineComeLeftToRightAndKindsAreFiltered)
{
    const QImage picture = DeliveryTest::text({"a.lee@example.com and b.kim@example.org"});
    const auto regions = Redactor::find(picture, Redactor::allKinds());
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_LT(maxX(regions[0].rect), midX(regions[1].rect));
    EXPECT_LE(maxX(regions[0].rect), regions[1].rect.minX() + 4) << "the word between stays mostly visible";
    EXPECT_TRUE(Redactor::find(picture, {Kind::phone, Kind::card}).empty());
}

TEST(Redactor, ARegionAtThePicturesEdgeStaysInside)
{
    QImage picture(420, 40, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(26);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(1, 30), QStringLiteral("max@example.net"));
    }
    const auto regions = Redactor::find(picture, Redactor::allKinds());
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].rect.minX(), 0);
    EXPECT_GE(regions[0].rect.minY(), 0);
    EXPECT_LE(maxY(regions[0].rect), 40);
}

TEST(Redactor, APictureWithoutTextHasNothingToHide)
{
    EXPECT_TRUE(Redactor::find(DeliveryTest::picture(), Redactor::allKinds()).empty());
    EXPECT_TRUE(Redactor::find(QImage(), Redactor::allKinds()).empty());
}

// The customer page of the product pictures, English: its four details once
// came back as three, the card number's groups read as one run of digits.
TEST(Redactor, EveryDetailOfTheCustomerPageIsFound)
{
    const QImage page(QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/platform/media/fixtures/customer-page-en.png"));
    ASSERT_FALSE(page.isNull());
    std::multiset<Kind> kinds;
    for (const Redactor::Region& region : Redactor::find(page, Redactor::allKinds()))
        kinds.insert(region.kind);
    EXPECT_EQ(kinds, (std::multiset<Kind>{Kind::email, Kind::phone, Kind::card, Kind::iban}));
}

TEST(Redactor, CardNumbersAreFoundInEveryLayout)
{
    // Test numbers, in groups of 4-4-4-4 and 4-6-5, with and without spaces.
    for (const char* number : {"4111 1111 1111 1111", "5555 5555 5555 4444", "3782 822463 10005", "3714 496353 98431",
                               "4111111111111111", "378282246310005"}) {
        QImage line(1100, 120, QImage::Format_RGBA8888);
        line.fill(Qt::white);
        {
            QPainter painter(&line);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(40);
            painter.setFont(font);
            painter.setPen(QColor(0x1d, 0x23, 0x2f));
            painter.drawText(QPointF(40, 76), QString::fromLatin1(number));
        }
        const auto regions = Redactor::find(line, Redactor::allKinds());
        ASSERT_EQ(regions.size(), 1u) << number;
        EXPECT_EQ(regions[0].kind, Kind::card) << number;
        EXPECT_TRUE(toQt(regions[0].rect).contains(QRectF(inkBounds(line)))) << number;
    }
}

// A line across a 1000 × 500 picture, 100 px from its top.
Observation line(std::string text, double heightPixels)
{
    return Observation{std::move(text), NormalizedRect{0.1, 1 - (100 + heightPixels) / 500, 0.8, heightPixels / 500}, {}};
}

TEST(Redactor, PadsByAShareOfTheTextHeightAndAtLeastTwoPixels)
{
    struct Case {
        double height;
        double pad;
    };
    for (const Case c : {Case{50, 9}, Case{8, 2}, Case{20, 3.6}}) {
        const auto regions = Redactor::regions({line("ann@example.com", c.height)}, Redactor::allKinds(), 1000, 500);
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_EQ(regions[0].rect, integral(makeRect(100 - c.pad, 100 - c.pad, 800 + 2 * c.pad, c.height + 2 * c.pad)))
            << c.height;
    }
}

TEST(Redactor, APartOfALineWithoutItsOwnBoxIsEstimatedFromWidths)
{
    const std::string text = "Mail: ann@example.com";
    const auto regions = Redactor::regions({line(text, 20)}, {Kind::email}, 1000, 500);
    ASSERT_EQ(regions.size(), 1u);
    const MarkText measure;
    const double total = measure.size(text, 20, 0).width;
    const double perChar = total / double(text.size());
    const double left = 100 + 800 * (measure.size("Mail: ", 20, 0).width - perChar / 2) / total;
    EXPECT_EQ(regions[0].rect, integral(makeRect(left - 3.6, 100 - 3.6, 900 - left + 7.2, 27.2)))
        << "half a character before the address, up to the line's end";
}

TEST(Redactor, AGlyphBoxNarrowerThanTheLineIsTakenAsIs)
{
    Observation withGlyphs = line("Mail: ann@example.com", 20);
    for (std::size_t i = 6; i < withGlyphs.text.size(); ++i)
        withGlyphs.glyphs.push_back({i, i + 1, NormalizedRect{0.4 + 0.02 * double(i - 6), 0.76, 0.02, 0.04}});
    const auto regions = Redactor::regions({withGlyphs}, {Kind::email}, 1000, 500);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].rect, integral(makeRect(400 - 3.6, 100 - 3.6, 300 + 7.2, 27.2)));
}

} // namespace
} // namespace quillmere
