#include "app/base/HanFaces.h"
#include "platform/desktop/SystemFont.h"
#include "tests/app/base/ShellFixture.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

constexpr int kPixels = 48;

// Characters whose Chinese and Japanese shapes differ.
const QStringList kHan{QStringLiteral("直"), QStringLiteral("骨"), QStringLiteral("角")};

QImage drawn(QFont font, const QString& character)
{
    font.setPixelSize(kPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    QImage image(kPixels * 2, kPixels * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(8, kPixels * 1.5), character);
    return image;
}

// The fonts the app draws its words with: the widgets' default, the system
// interface face, and families named outright.
std::vector<std::pair<const char*, QFont>> appFonts()
{
    return {{"default", QFont()},
            {"system", desktop::SystemFont::font(kPixels, 0)},
            {"DejaVu Sans", QFont(QStringLiteral("DejaVu Sans"))},
            {"monospace", QFont(QStringLiteral("monospace"))}};
}

class HanFacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* face : {"Noto Sans CJK SC", "Noto Sans CJK JP"})
            if (!QFontDatabase::hasFamily(QString::fromLatin1(face)))
                GTEST_SKIP() << face << " is not installed (scripts/setup.sh installs fonts-noto-cjk)";
    }
    void TearDown() override { HanFaces::use("en"); }

    // Every app font draws each character exactly as `face` does.
    static void expectDrawnIn(const char* face)
    {
        for (const QString& character : kHan) {
            const QImage intended = drawn(QFont(QString::fromLatin1(face)), character);
            for (const auto& [name, font] : appFonts())
                EXPECT_TRUE(drawn(font, character) == intended)
                    << character.toStdString() << " in the " << name << " font is not drawn in " << face;
        }
    }
};

TEST_F(HanFacesTest, TheShapesDifferBetweenTheTwoFaces)
{
    for (const QString& character : kHan)
        EXPECT_FALSE(drawn(QFont(QStringLiteral("Noto Sans CJK SC")), character) ==
                     drawn(QFont(QStringLiteral("Noto Sans CJK JP")), character))
            << character.toStdString();
}

TEST_F(HanFacesTest, HanTextTakesTheShapesOfTheInterfaceLanguageAndFollowsItsChanges)
{
    testing::ShellFixture shell;
    Preferences& preferences = shell.start();
    preferences.setLanguage(QStringLiteral("zh-Hans"));
    HanFaces::follow(*shell.localization);
    expectDrawnIn("Noto Sans CJK SC");

    preferences.setLanguage(QStringLiteral("ja"));
    expectDrawnIn("Noto Sans CJK JP");

    preferences.setLanguage(QStringLiteral("zh-Hans"));
    expectDrawnIn("Noto Sans CJK SC");
}

TEST_F(HanFacesTest, OnlyChineseAndJapaneseChooseAFace)
{
    EXPECT_EQ(HanFaces::preferred("zh-Hans"), "Noto Sans CJK SC");
    EXPECT_EQ(HanFaces::preferred("ja"), "Noto Sans CJK JP");
    for (const char* language : {"en", "de", ""})
        EXPECT_TRUE(HanFaces::preferred(language).isEmpty()) << language;
}

} // namespace
} // namespace quillmere
