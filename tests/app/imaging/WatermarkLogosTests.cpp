#include "app/imaging/WatermarkLogos.h"
#include "tests/app/imaging/WatermarkTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using testing::filled;

class WatermarkLogosTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testing::freshLogoFolder(); }

    // Writes a file of the test's own into the logo folder.
    fs::path put(const std::string& name, const QByteArray& bytes)
    {
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary).write(bytes.constData(), bytes.size());
        return folder / name;
    }

    static QByteArray png(const QImage& picture)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
        return bytes;
    }

    static QSize storedSize(const fs::path& file)
    {
        QImageReader reader(QString::fromStdString(file.string()));
        EXPECT_EQ(reader.format(), "png");
        return reader.size();
    }

    fs::path folder;
};

TEST_F(WatermarkLogosTest, StoresEachPictureUnderANewNameAndServesItFromTheCache)
{
    const QImage picture = filled(40, 20, Qt::red);
    const auto first = WatermarkLogos::store(picture);
    const auto second = WatermarkLogos::store(picture);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->size(), 45u);
    EXPECT_TRUE(first->starts_with("logo-") && first->ends_with(".png"));
    EXPECT_EQ(QString::fromStdString(*first).toUpper().mid(5, 36), QString::fromStdString(*first).mid(5, 36));
    EXPECT_EQ(storedSize(folder / *first), QSize(40, 20));

    // Served without reading the file again.
    fs::remove(folder / *first);
    const auto cached = WatermarkLogos::image(*first);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->cacheKey(), picture.cacheKey());
}

TEST_F(WatermarkLogosTest, ReadsOnlyNamesInsideTheFolderAndRemembersNoMiss)
{
    const QByteArray bytes = png(filled(8, 8, Qt::blue));
    put("../outside.png", bytes); // lands in the data folder itself
    EXPECT_FALSE(WatermarkLogos::image("../outside.png"));
    EXPECT_FALSE(WatermarkLogos::image("sub/logo-x.png"));
    EXPECT_FALSE(WatermarkLogos::image(""));

    EXPECT_FALSE(WatermarkLogos::image("logo-late.png"));
    put("logo-late.png", bytes);
    const auto late = WatermarkLogos::image("logo-late.png");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->size(), QSize(8, 8));

    put("logo-damaged.png", bytes.left(40));
    EXPECT_FALSE(WatermarkLogos::image("logo-damaged.png"));
}

TEST_F(WatermarkLogosTest, ImportsPicturesUprightAndReducedToTheLongestSide)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QSize stored;
        QPoint redAt; // a point of the stored logo that shows the red half
    };
    QImage halves(400, 300, QImage::Format_RGB32);
    {
        halves.fill(Qt::blue);
        QPainter(&halves).fillRect(0, 0, 200, 300, Qt::red);
    }
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QFile heic(QUILLMERE_SOURCE_DIR "/tests/app/imaging/fixtures/two-colours.heic");
    ASSERT_TRUE(heic.open(QIODevice::ReadOnly));

    const Case cases[] = {
        {"a large photo", testing::orientedJpeg(photo, 1), {1024, 768}, {512, 384}},
        // Turned a quarter clockwise: the left half comes to the top.
        {"a photo taken upright", testing::orientedJpeg(halves, 6), {300, 400}, {150, 60}},
        {"a small picture", png(halves), {400, 300}, {60, 150}},
        {"a HEIC photo", heic.readAll(), {1024, 512}, {200, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path source = put(std::string("source-") + c.what, c.bytes);
        const auto name = WatermarkLogos::importFile(source);
        ASSERT_TRUE(name);
        EXPECT_EQ(storedSize(folder / *name), c.stored);
        const QImage logo = *WatermarkLogos::image(*name);
        const QColor red = logo.pixelColor(c.redAt);
        EXPECT_GT(red.red(), 200);
        EXPECT_LT(red.blue(), 60);
    }
}

TEST_F(WatermarkLogosTest, RefusesWhatIsNoPicture)
{
    const QByteArray jpeg = testing::orientedJpeg(filled(64, 64, Qt::green), 1);
    for (const QByteArray& bytes : {QByteArray("not a picture at all"), jpeg.left(jpeg.size() / 3), QByteArray()}) {
        const fs::path source = put("source-bad", bytes);
        EXPECT_FALSE(WatermarkLogos::importFile(source));
    }
    EXPECT_FALSE(WatermarkLogos::importFile(folder / "missing.png"));
    EXPECT_FALSE(WatermarkLogos::store(QImage()));
}

TEST_F(WatermarkLogosTest, RemovesOnlyLogoFilesOutsideTheKeptSet)
{
    const auto kept = *WatermarkLogos::store(filled(4, 4, Qt::red));
    const auto dropped = *WatermarkLogos::store(filled(4, 4, Qt::green));
    put("notes.txt", "the user's own file");

    WatermarkLogos::removeUnused({kept});
    EXPECT_TRUE(fs::exists(folder / kept));
    EXPECT_FALSE(fs::exists(folder / dropped));
    EXPECT_FALSE(WatermarkLogos::image(dropped)) << "the cache forgets a removed logo";

    WatermarkLogos::removeUnused({});
    EXPECT_FALSE(fs::exists(folder / kept));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));

    fs::remove_all(folder);
    WatermarkLogos::removeUnused({}); // no folder yet: nothing happens
}

} // namespace
} // namespace quillmere
