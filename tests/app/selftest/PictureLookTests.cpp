#include "app/selftest/PictureLook.h"
#include "tests/app/editor/window/EditorTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using SelfTest::Appearance;

struct GlyphCase {
    const char* name;
    QString text;
    bool hidden;
    int texts;
    bool missing;
};

TEST(PictureLook, FindsTheTextsAViewShowsThatItsFontCannotDraw)
{
    const GlyphCase cases[] = {
        {"latin", QStringLiteral("Add a watermark (⇧⌘W)"), false, 2, false},
        {"simplified chinese", QStringLiteral("为每张截图添加水印"), false, 2, false},
        {"japanese", QStringLiteral("すべてのスクリーンショットに透かしを入れる"), false, 2, false},
        {"unassigned character", QStringLiteral("Preset ") + QChar(0x0378), false, 2, true},
        {"explicitly hidden", QString(QChar(0x0378)), true, 1, false},
    };
    for (const GlyphCase& glyphCase : cases) {
        QWidget view;
        auto* layout = new QVBoxLayout(&view);
        layout->addWidget(new QPushButton(QStringLiteral("Done"), &view));
        auto* label = new QLabel(glyphCase.text, &view);
        layout->addWidget(label);
        label->setHidden(glyphCase.hidden);
        const SelfTest::Glyphs found = SelfTest::glyphs(view);
        EXPECT_EQ(found.texts, glyphCase.texts) << glyphCase.name;
        EXPECT_EQ(!found.missing.empty(), glyphCase.missing) << glyphCase.name;
        if (glyphCase.missing && !found.missing.empty())
            EXPECT_EQ(found.missing.front(), glyphCase.text.toStdString()) << glyphCase.name;
    }
}

TEST(PictureLook, DrawsInTheLanguagesFaceAndAppearanceAndPutsTheApplicationBack)
{
    struct FaceCase {
        const char* language;
        const char* first;
    };
    for (const FaceCase& face : {FaceCase{"zh-Hans", "Noto Sans CJK SC"}, FaceCase{"ja", "Noto Sans CJK JP"}}) {
        const testing::LanguageScope language(face.language);
        const QFont font = QApplication::font();
        const QPalette palette = QApplication::palette();
        const QString style = QApplication::style()->name();
        {
            const SelfTest::PictureLook look;
            EXPECT_EQ(QApplication::font().families().value(0), face.first) << face.language;
            EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");

            look.use(Appearance::dark);
            EXPECT_TRUE(QApplication::palette().color(QPalette::Window).lightness() < 128);
            QWidget window;
            look.dress(window, Appearance::light);
            EXPECT_TRUE(window.palette().color(QPalette::Window).lightness() >= 128);
            EXPECT_TRUE(window.autoFillBackground());
            EXPECT_TRUE(window.testAttribute(Qt::WA_DontShowOnScreen));
        }
        EXPECT_EQ(QApplication::font(), font) << face.language;
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), palette.color(QPalette::Window));
        EXPECT_EQ(QApplication::style()->name(), style);
    }
}

TEST(PictureLook, TheTwoAppearancesAreFixedAndTellApart)
{
    EXPECT_STREQ(SelfTest::label(Appearance::light), "light");
    EXPECT_STREQ(SelfTest::label(Appearance::dark), "dark");
    const QPalette light = SelfTest::palette(Appearance::light);
    const QPalette dark = SelfTest::palette(Appearance::dark);
    EXPECT_GT(light.color(QPalette::Window).lightness(), 200);
    EXPECT_LT(dark.color(QPalette::Window).lightness(), 60);
    EXPECT_GT(dark.color(QPalette::WindowText).lightness(), 200);
    EXPECT_EQ(SelfTest::palette(Appearance::dark), dark) << "the same colours every time";
}

} // namespace
} // namespace quillmere
