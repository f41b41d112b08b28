#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipPreview.h"
#include "app/clipboard/PlainTextPreview.h"
#include "app/clipboard/RichPreview.h"
#include "app/clipboard/RichText.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/foundation/RtfReader.h"
#include "tests/app/clipboard/HistoryFixture.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using testing::HistoryFixture;

class ClipPreviewTest : public ::testing::Test, protected HistoryFixture {
protected:
    ClipPreviewTest()
    {
        shell.localization->setCurrentLanguage("en");
        preview.now = [this] { return clock; };
        preview.resize(420, 320);
    }

    ClipItem withRich(const std::string& text, const std::string& payload)
    {
        clock += 1;
        const ClipStore::Bytes rich(payload.begin(), payload.end());
        return store().add(ClipKind::text, text, rich, std::nullopt, ClipStore::hash(ClipKind::text, text), std::nullopt,
                           std::nullopt, clock);
    }

    ClipItem shown(const ClipItem& item)
    {
        preview.setItem(item);
        preview.waitForLoads();
        return item;
    }

    ClipboardViewModel model{*service, preferences};
    AppIcons icons{desktop::SimDesktop::shared().workspace()};
    ClipPreview preview{model, icons, desktop::SimDesktop::shared().workspace(), *shell.localization};
};

TEST_F(ClipPreviewTest, ShowsEachKindOrItsFallback)
{
    const auto png = ClipStore::Bytes(image::encodePng(ClipboardFixture::picture(30, 20)));
    ClipItem gone = add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(ClipboardFixture::picture(5, 5))));
    std::filesystem::remove(store().payloadURL(*gone.imagePath));
    ClipItem missingRich = withRich("plain words", "{\\rtf1 styled}");
    std::filesystem::remove(store().payloadURL(*missingRich.richPath));

    struct Case {
        const char* what;
        ClipItem item;
        ClipPreview::Shown shown;
    };
    const std::vector<Case> cases = {
        {"styled text", withRich("Styled words", "{\\rtf1 {\\b Styled} words}"), ClipPreview::Shown::rich},
        {"older HTML payload", withRich("Old", "<p>Old <img src=\"/dev/zero\"></p>"), ClipPreview::Shown::rich},
        {"styled text whose file is gone", missingRich, ClipPreview::Shown::plain},
        {"styled text that reads empty", withRich("empty", "{\\rtf1 }"), ClipPreview::Shown::plain},
        {"plain text", add(ClipKind::text, "just text"), ClipPreview::Shown::plain},
        {"a link", add(ClipKind::link, "https://example.com"), ClipPreview::Shown::plain},
        {"a picture", add(ClipKind::image, "", std::nullopt, png), ClipPreview::Shown::picture},
        {"a picture whose file is gone", gone, ClipPreview::Shown::nothing},
        {"files", add(ClipKind::files, "/tmp/a\n/tmp/b"), ClipPreview::Shown::files},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        shown(each.item);
        EXPECT_EQ(preview.shown(), each.shown);
    }
    shown(cases[1].item);
    auto* rich = preview.content()->findChild<RichPreview*>();
    ASSERT_TRUE(rich);
    EXPECT_TRUE(rich->text()->toPlainText().startsWith("Old"));
}

TEST_F(ClipPreviewTest, CodeNeedsTwoMarkersAndALineBreak)
{
    struct Case {
        const char* text;
        bool code;
    };
    const std::vector<Case> cases = {
        {"if (a) { b; }", false},
        {"if (a) {\n b; }", true},
        {"import a\nimport b\nimport c", false},
        {"const x = () => 1\n", true},
        {"<p>\n</p>", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(ClipPreview::looksLikeCode(each.text), each.code);
    }
    shown(add(ClipKind::text, "a {\n b; }"));
    auto* view = qobject_cast<QPlainTextEdit*>(preview.content());
    ASSERT_TRUE(view);
    EXPECT_TRUE(QFontInfo(view->font()).fixedPitch());
}

// Words of many lengths, some wider than a view, as one paragraph far
// longer than a view shows.
QString longParagraph(int words)
{
    QString text;
    for (int i = 0; i < words; ++i) {
        text += QString(1 + (i * 7) % 11, QChar(u'a' + i % 26));
        text += u' ';
        if (i % 53 == 0)
            text += QString(90, u'x');
    }
    return text;
}

QImage painted(QPlainTextEdit& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

TEST(PlainTextPreviewTest, AHugeParagraphLooksAsTheViewWouldWrapIt)
{
    // The last paragraph has tabs, whose places a view works out across the
    // whole paragraph: it is left whole.
    const QString text = longParagraph(3000) + "\nshort line\n" + longParagraph(500) + "\n\t"
                         + longParagraph(300).replace(u'a', u'\t');
    QFont font;
    font.setPixelSize(13);
    QPlainTextEdit plain;
    PlainTextPreview shown;
    for (QPlainTextEdit* view : {static_cast<QPlainTextEdit*>(&plain), static_cast<QPlainTextEdit*>(&shown)}) {
        view->setFrameShape(QFrame::NoFrame);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setFont(font);
        view->document()->setDocumentMargin(14);
        view->resize(400, 300);
        view->show();
    }
    plain.setPlainText(text);
    shown.setText(text);
    QCoreApplication::processEvents();
    ASSERT_FALSE(shown.addedBreaks().empty());
    for (const int width : {400, 333}) {
        SCOPED_TRACE(width);
        plain.resize(width, 300);
        shown.resize(width, 300);
        QCoreApplication::processEvents();
        EXPECT_EQ(painted(shown), painted(plain));
        EXPECT_EQ(shown.document()->lastBlock().text(), text.section(u'\n', -1));
    }

    // Copying gives the text itself, without the breaks added.
    shown.selectAll();
    EXPECT_EQ(shown.selectionAsCopied(), text);
    const int added = shown.addedBreaks()[shown.addedBreaks().size() / 2];
    QTextCursor part(shown.document());
    part.setPosition(added - 3);
    part.setPosition(added + 3, QTextCursor::KeepAnchor);
    shown.setTextCursor(part);
    const auto addedBefore = std::ranges::lower_bound(shown.addedBreaks(), added) - shown.addedBreaks().begin();
    const int original = added - 3 - int(addedBefore);
    EXPECT_EQ(shown.selectionAsCopied(), text.mid(original, 5));
}

TEST_F(ClipPreviewTest, DetailsNameTheLengthAndTheClearingTime)
{
    desktop::SimDesktop::shared().addApplication("Notes", "com.example.notes");
    clock += 1;
    const std::string text = "e\u0301t\u00e9 \U0001F44D";
    ClipItem item = store().add(ClipKind::text, text, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, text),
                                "com.example.notes", 600, clock);
    shown(item);
    const QStringList details = preview.details();
    ASSERT_GE(details.size(), 4);
    EXPECT_EQ(details[0], "Notes");
    EXPECT_EQ(details[2], "5 characters");
    EXPECT_EQ(details[3], "Clears in 10 minutes");
    EXPECT_EQ(preview.annotateButton(), nullptr);
}

TEST_F(ClipPreviewTest, RecognizedTextShowsThreeLinesAndCopiesWithoutTheMarker)
{
    const auto png = ClipStore::Bytes(image::encodePng(ClipboardFixture::picture(30, 20)));
    ClipItem item = add(ClipKind::image, "", std::nullopt, png);
    store().setRecognizedText(item.id, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    item = *store().item(item.id);
    shown(item);
    ASSERT_TRUE(preview.recognizedText());
    EXPECT_EQ(preview.recognizedText()->text(), "1\n2\n3");
    ASSERT_TRUE(preview.annotateButton());
    preview.copyTextButton()->click();
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    EXPECT_EQ(board().types(), std::vector<std::string>{desktop::pasteboardType::string});

    QImage edited;
    model.onEditImage = [&](const QImage& picture) { edited = picture; };
    preview.annotateButton()->click();
    EXPECT_EQ(edited.size(), QSize(30, 20));

    shown(add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(ClipboardFixture::picture(3, 3)))));
    EXPECT_EQ(preview.copyTextButton(), nullptr);
}

TEST_F(ClipPreviewTest, AMissingFileIsDrawnFaint)
{
    testing::TempDir files;
    const auto kept = files.path() / "kept.txt";
    std::ofstream(kept) << "x";
    shown(add(ClipKind::files, kept.string() + "\n" + (files.path() / "gone.txt").string()));
    const auto rows = preview.content()->findChildren<QLabel*>();
    std::vector<bool> faint;
    for (QLabel* label : rows)
        if (label->text().endsWith(".txt"))
            faint.push_back(label->parentWidget()->graphicsEffect() != nullptr);
    EXPECT_EQ(faint, (std::vector<bool>{false, true}));
}

TEST(RichSummaryTest, CountsWordsAndNamesFamilies)
{
    testing::ShellFixture shell;
    shell.localization->setCurrentLanguage("en");
    struct Case {
        const char* rtf;
        QString summary;
    };
    const std::vector<Case> cases = {
        {R"({\rtf1{\fonttbl{\f0 Helvetica Neue;}}\f0 one two three four five six seven eight nine ten eleven twelve})",
         QString::fromUtf8("Styled text · 12 words · Helvetica Neue")},
        {R"({\rtf1{\fonttbl{\f0 A;}{\f1 B;}{\f2 C;}{\f3 D;}{\f4 E;}}\f0 a\f1 b\f2 c\f3 d\f4 e\f0 a})",
         QString::fromUtf8("Styled text · 1 word · A, B, C +2")},
        {R"({\rtf1{\fonttbl{\f0 .AppleSystemUIFontMonospaced;}{\f1 .SFNS;}}\f0 x \f1 y \f0 z})",
         QString::fromUtf8("Styled text · 3 words · SF Mono, SF Pro")},
        {R"({\rtf1 \tab  \par })", QString::fromUtf8("Styled text · 0 words · Helvetica")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.rtf);
        const auto document = richDocument(*styled::readRtf(std::string(each.rtf)));
        EXPECT_EQ(richSummary(*document, *shell.localization), each.summary);
    }
    shell.localization->setCurrentLanguage("de");
    EXPECT_EQ(richSummary(*richDocument(*styled::readRtf(std::string(R"({\rtf1 Hallo Welt})"))), *shell.localization),
              QString::fromUtf8("Formatierter Text · 2 Wörter · Helvetica"));
}

TEST(RichPreviewTest, KeepsAnEqualTextAndZoomsOnlyWhenAsked)
{
    testing::ShellFixture shell;
    const auto read = [](const char* rtf) { return richDocument(*styled::readRtf(std::string(rtf))); };
    RichPreview preview(*shell.localization);
    preview.resize(300, 200);
    preview.setText(read(R"({\rtf1 {\b same} text})"));
    const QTextDocument* first = preview.text();
    preview.setText(read(R"({\rtf1 {\b same} text})"));
    EXPECT_EQ(preview.text(), first);
    preview.setText(read(R"({\rtf1 other})"));
    EXPECT_NE(preview.text(), first);

    RichPreview zoomed(*shell.localization, 1.35);
    zoomed.setText(read(R"({\rtf1\fs20 ten})"));
    const QTextCharFormat format = zoomed.text()->begin().begin().fragment().charFormat();
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 13.5);
    EXPECT_EQ(zoomed.view()->palette().color(QPalette::Text), QColor(Qt::black));
}

} // namespace
} // namespace quillmere
