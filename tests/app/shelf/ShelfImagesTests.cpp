#include "app/shelf/QuickLookSize.h"
#include "app/shelf/ShelfImages.h"
#include "tests/app/shelf/ShelfFixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace quillmere {
namespace {

using testing::ShelfFixture;

class ShelfImagesTest : public ::testing::Test, protected ShelfFixture {
protected:
    ShelfImages images;
    std::filesystem::path folder() { return store().payloadFolder(); }

    QImage decoded(const ClipItem& item, int pixels)
    {
        QImage now = images.load(item, folder(), pixels);
        if (!now.isNull())
            return now;
        images.waitForDecodes();
        QCoreApplication::sendPostedEvents();
        return images.cached(item, pixels);
    }
};

TEST_F(ShelfImagesTest, ADeletedNewestClipsIdComingBackShowsTheNewPicture)
{
    const ClipItem red = picture(QSize(40, 30), Qt::red);
    ASSERT_EQ(decoded(red, 640).pixelColor(0, 0), QColor(Qt::red));
    ASSERT_EQ(images.pixelSize(red, folder()), QSize(40, 30));
    store().deleteItem(red.id);
    const ClipItem blue = picture(QSize(20, 50), Qt::blue);
    ASSERT_EQ(blue.id, red.id); // the store gives the id out again
    EXPECT_EQ(decoded(blue, 640).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(images.pixelSize(blue, folder()), QSize(20, 50));
}

TEST_F(ShelfImagesTest, AMissingFileIsTriedAgain)
{
    const ClipItem item = picture(QSize(30, 30));
    const std::filesystem::path file = folder() / *item.imagePath;
    const std::filesystem::path aside = file.string() + ".aside";
    std::filesystem::rename(file, aside);
    EXPECT_TRUE(decoded(item, 640).isNull());
    EXPECT_EQ(images.pixelSize(item, folder()), std::nullopt);
    std::filesystem::rename(aside, file);
    EXPECT_FALSE(decoded(item, 640).isNull());
    EXPECT_EQ(images.pixelSize(item, folder()), QSize(30, 30));
    ClipItem none = item;
    none.imagePath.reset();
    EXPECT_TRUE(images.load(none, folder(), 640).isNull());
}

TEST_F(ShelfImagesTest, LargePicturesComeOutBoundedAndUpright)
{
    const ClipItem big = picture(QSize(4000, 3000));
    EXPECT_EQ(decoded(big, 600).size(), QSize(600, 450));
    // Two limits, two pictures; asking again decodes nothing.
    EXPECT_EQ(decoded(big, 120).size(), QSize(120, 90));
    EXPECT_FALSE(images.cached(big, 600).isNull());

    // A 60 × 20 JPEG stored sideways, marked to be turned a quarter clockwise.
    QImage stored(60, 20, QImage::Format_RGB32);
    stored.fill(Qt::white);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG");
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\x00\x00"
                        "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01"
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                        "\x00\x00\x00\x00";
    jpeg.insert(2, QByteArray(exif, sizeof(exif) - 1));
    const ClipItem turned =
        add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(jpeg.begin(), jpeg.end()));
    EXPECT_EQ(images.pixelSize(turned, folder()), QSize(20, 60));
    EXPECT_EQ(decoded(turned, 30).size(), QSize(10, 30));
}

TEST_F(ShelfImagesTest, QuickLookHeightsFollowTheFormulas)
{
    QuickLookSize::clearCache();
    const ClipItem code = add(ClipKind::text, "func a() {\n}\n");
    const ClipItem longCode = add(ClipKind::text, [] {
        std::string text = "let x = 1;";
        for (int i = 0; i < 499; ++i)
            text += "\nlet x = 1;";
        return text;
    }());
    const ClipItem empty = add(ClipKind::text, "");
    const ClipItem link = add(ClipKind::link, "https://example.com/a");
    const ClipItem photo = picture(QSize(3000, 2000));
    ClipItem missing = photo;
    missing.imagePath = "gone.png";
    struct Case {
        const char* what;
        ClipItem item;
        double width;
        double maxHeight;
        double height;
    };
    const std::vector<Case> cases = {
        {"three code lines are raised to 140", code, 1000, 2000, 140},
        {"500 code lines count 400", longCode, 1000, 20000, 400 * 23 + 36},
        {"capped by the largest height", longCode, 1000.4, 500, 500},
        {"an empty text", empty, 1000, 2000, 140},
        {"a link", link, 1000, 2000, 240},
        {"a 3000 × 2000 picture", photo, 1036, 2000, 1000.0 * 2000 / 3000 + 36},
        {"a picture whose size cannot be read", missing, 1037, 2000, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(QuickLookSize::height(c.item, *service, c.width, c.maxHeight), c.height, 0.01);
    }
    // 804.7 and 804.2 share one entry; a reused id is measured afresh.
    const std::size_t before = QuickLookSize::cachedCount();
    QuickLookSize::height(code, *service, 804.7, 2000);
    QuickLookSize::height(code, *service, 804.2, 2000);
    EXPECT_EQ(QuickLookSize::cachedCount(), before + 1);
    ClipItem reused = code;
    reused.created += 5;
    EXPECT_NE(QuickLookSize::cacheKey(reused, 804.7), QuickLookSize::cacheKey(code, 804.7));
    EXPECT_EQ(QuickLookSize::cacheKey(code, 804.7).section('-', 0, 1), QString("%1-804").arg(code.id));
}

} // namespace
} // namespace quillmere
