#include "app/clipboard/AppIcons.h"
#include "app/clipboard/ClipListModel.h"
#include "app/clipboard/ClipRowDelegate.h"
#include "app/clipboard/ClipTitle.h"
#include "app/clipboard/RowTexts.h"
#include "app/clipboard/Thumbnails.h"
#include "core/support/RelativeDate.h"
#include "platform/desktop/Workspace.h"
#include "tests/app/clipboard/HistoryFixture.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::HistoryFixture;

ClipItem clip(ClipKind kind, std::string text, std::optional<std::string> ocr = std::nullopt)
{
    ClipItem item;
    item.kind = kind;
    item.text = std::move(text);
    item.ocrText = std::move(ocr);
    return item;
}

TEST(ClipTitleTest, TakesTheFirstLineTrimmedOfSpaces)
{
    struct Case {
        ClipItem item;
        QString title;
    };
    const std::vector<Case> cases = {
        {clip(ClipKind::text, "\n\n  hello  \nworld"), "hello"},
        {clip(ClipKind::text, "   "), ""},
        {clip(ClipKind::text, "\n\n"), "\n\n"},
        {clip(ClipKind::text, "\u2003\u00A0\tspaced\u3000\r\nnext"), "spaced"},
        {clip(ClipKind::text, "a\u2028b"), "a"},
        {clip(ClipKind::link, "\r\nhttps://example.com\r\n"), "https://example.com"},
        {clip(ClipKind::image, "", "\n  two spaces\nmore"), QString::fromUtf8("Image · ") + "  two spaces"},
        {clip(ClipKind::image, "", "\n\n"), "Image"},
        {clip(ClipKind::image, "", ""), "Image"},
        {clip(ClipKind::files, "/home/me/report.pdf"), "report.pdf"},
        {clip(ClipKind::files, ""), "0 files"},
        {clip(ClipKind::files, "/a\n/b\n/c"), "3 files"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.item.text);
        EXPECT_EQ(clipTitle(each.item), each.title);
    }
}

TEST(RelativeDateTest, NamesTheLargestUnitThatDiffers)
{
    const double now = 1'800'000'000;
    struct Case {
        double offset;
        const char* locale;
        std::string text;
    };
    const std::vector<Case> cases = {
        {-0.4, "en", "now"},
        {-1, "en", "1 second ago"},
        {-120, "en", "2 minutes ago"},
        {-86'400, "en", "yesterday"},
        {-86'400, "de", "gestern"},
        {600, "en", "in 10 minutes"},
        {-3 * 86'400, "de", "vor 3 Tagen"},
        {-400 * 86'400, "en", "last year"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(dates::relativeDate(now + each.offset, now, each.locale), each.text);
    }
}

class ClipRowTest : public ::testing::Test, protected HistoryFixture {
protected:
    desktop::Workspace& workspace = desktop::SimDesktop::shared().workspace();
    AppIcons icons{workspace};
};

TEST_F(ClipRowTest, MetaLineNamesTheInstalledSourceInTheInterfaceLanguage)
{
    desktop::SimDesktop::shared().addApplication("Notes.app Helper", "com.example.notes");
    ClipItem item = clip(ClipKind::text, "x");
    item.used = clock - 86'400;
    item.app = "com.example.notes";
    shell.localization->setCurrentLanguage("en");
    EXPECT_EQ(clipSubtitle(item, icons, *shell.localization, clock), QString::fromUtf8("Notes Helper · yesterday"));
    shell.localization->setCurrentLanguage("de");
    EXPECT_EQ(clipSubtitle(item, icons, *shell.localization, clock), QString::fromUtf8("Notes Helper · gestern"));
    item.app = "com.example.absent";
    EXPECT_EQ(clipSubtitle(item, icons, *shell.localization, clock), "gestern");
}

TEST_F(ClipRowTest, AppIconsRememberMissingApplications)
{
    auto& sim = desktop::SimDesktop::shared();
    EXPECT_TRUE(icons.icon(std::nullopt).isNull());
    EXPECT_FALSE(icons.name(std::nullopt));
    EXPECT_FALSE(icons.name("com.example.later"));
    // Installed after it was found missing: still missing for this process.
    sim.addApplication("Later", "com.example.later");
    EXPECT_FALSE(icons.name("com.example.later"));

    const auto pid = sim.addApplication("Paint", "com.example.paint");
    EXPECT_EQ(icons.name("com.example.paint"), QString("Paint"));
    // Removed since: reported missing although its name was cached.
    sim.removeApplication(pid);
    EXPECT_FALSE(icons.name("com.example.paint"));
}

TEST_F(ClipRowTest, RowLinesAreWrittenAtMostOnceAMinute)
{
    desktop::SimDesktop::shared().addApplication("Notes", "com.example.rownotes");
    shell.localization->setCurrentLanguage("en");
    RowTexts texts(icons, *shell.localization);
    QFont title;
    title.setPixelSize(13);
    QFont meta;
    meta.setPixelSize(11);
    ClipItem item = clip(ClipKind::text, "first line\nsecond");
    item.id = 7;
    item.created = item.used = clock - 330;
    item.app = "com.example.rownotes";
    const auto lines = [&](double at) { return texts.lines(item, at, 300, title, meta); };

    EXPECT_EQ(lines(clock).title, "first line");
    EXPECT_EQ(lines(clock).meta, QString::fromUtf8("Notes · 5 minutes ago"));
    // Six and a half minutes on, the words of a minute ago stay.
    EXPECT_EQ(lines(clock + 59).meta, QString::fromUtf8("Notes · 5 minutes ago"));
    EXPECT_EQ(lines(clock + 60).meta, QString::fromUtf8("Notes · 6 minutes ago"));
    // Used again: written at once, and every second while seconds count.
    item.used = clock + 60;
    EXPECT_EQ(lines(clock + 62).meta, QString::fromUtf8("Notes · 2 seconds ago"));
    EXPECT_EQ(lines(clock + 63).meta, QString::fromUtf8("Notes · 3 seconds ago"));
    // Another language, and a new clip given the same id.
    shell.localization->setCurrentLanguage("de");
    EXPECT_EQ(lines(clock + 63).meta, QString::fromUtf8("Notes · vor 3 Sekunden"));
    item.created += 1;
    item.text = "other clip";
    EXPECT_EQ(lines(clock + 63).title, "other clip");
    // A picture's recognised text, come since its row was written.
    shell.localization->setCurrentLanguage("en");
    item.id = 9;
    item.kind = ClipKind::image;
    item.text.clear();
    EXPECT_EQ(lines(clock + 63).title, "Image");
    item.ocrText = "Invoice 42";
    EXPECT_EQ(lines(clock + 63).title, QString::fromUtf8("Image · Invoice 42"));
    item.kind = ClipKind::text;
    item.ocrText.reset();
    // A title longer than the row is cut to it, however long.
    item.id = 8;
    item.text = std::string(200'000, 'w');
    const RowTexts::Lines cut = lines(clock + 63);
    EXPECT_TRUE(cut.title.endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(title).horizontalAdvance(cut.title), 300);
}

// Ten rows painted one below the other into a picture.
QImage paintRows(ClipListModel& list, ClipRowDelegate& delegate, const QColor& accent)
{
    const int width = 360;
    QImage image(width, ClipRowDelegate::rowHeight * list.rowCount(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.palette.setColor(QPalette::Highlight, accent);
    option.palette.setColor(QPalette::Text, Qt::black);
    for (int row = 0; row < list.rowCount(); ++row) {
        option.rect = QRect(0, row * ClipRowDelegate::rowHeight, width, ClipRowDelegate::rowHeight);
        delegate.paint(&painter, option, list.index(row));
    }
    return image;
}

// Whether anything but the background was drawn in the area.
bool inked(const QImage& image, const QRect& area, QRgb background)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

TEST_F(ClipRowTest, PaintsTheSelectionAndTheFirstNineChords)
{
    for (int i = 0; i < 10; ++i)
        add(ClipKind::text, "row " + std::to_string(i));
    ClipboardViewModel model(*service, preferences);
    model.prepareForShow();
    model.move(2);
    Thumbnails thumbnails;
    ClipListModel list(model, thumbnails);
    ClipRowDelegate delegate(icons, desktop::SimDesktop::shared().workspace(), *shell.localization);
    delegate.now = [this] { return clock; };
    const QColor accent(10, 100, 220);
    const QImage image = paintRows(list, delegate, accent);

    const int h = ClipRowDelegate::rowHeight;
    EXPECT_EQ(image.pixel(60, 2 * h + 2), accent.rgb());
    EXPECT_EQ(image.pixel(60, 1 * h + 2), QColor(Qt::white).rgb());
    // The chord column: Ctrl+9 on the ninth row, nothing on the tenth.
    const QRect chord(360 - 8 - 22, 8 * h + 10, 22, h - 20);
    EXPECT_TRUE(inked(image, chord, QColor(Qt::white).rgb()));
    EXPECT_FALSE(inked(image, chord.translated(0, h), QColor(Qt::white).rgb()));
    // Selected text is white on the accent.
    EXPECT_TRUE(inked(image, QRect(52, 2 * h + 6, 60, 16), accent.rgb()));
    EXPECT_EQ(list.data(list.index(2), ClipListModel::selectedRole).toBool(), true);
}

} // namespace
} // namespace quillmere
