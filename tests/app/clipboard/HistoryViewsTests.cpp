#include "app/clipboard/HistoryViews.h"
#include "app/clipboard/PasteAsMenu.h"
#include "platform/desktop/Pasteboard.h"
#include "tests/app/clipboard/HistoryFixture.h"

#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::HistoryFixture;

class HistoryViewsTest : public ::testing::Test, protected HistoryFixture {
protected:
    HistoryViewsTest() { shell.localization->setCurrentLanguage("en"); }
    ClipboardViewModel model{*service, preferences};
};

TEST_F(HistoryViewsTest, PasteAsIsOfferedOnlyForTextsATransformChanges)
{
    struct Case {
        ClipItem item;
        bool offered;
    };
    const std::vector<Case> cases = {
        {add(ClipKind::text, "Mixed Case words"), true},
        {add(ClipKind::link, "https://example.com/?utm_source=x"), true},
        {add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(ClipboardFixture::picture()))), false},
        {add(ClipKind::files, "/tmp/Report.pdf"), false},
        {add(ClipKind::text, ""), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.item.text);
        std::unique_ptr<PasteAsMenu> menu(PasteAsMenu::make(each.item, model, *shell.localization));
        EXPECT_EQ(menu != nullptr, each.offered);
        if (menu) {
            EXPECT_EQ(menu->title(), "Paste As");
            EXPECT_EQ(std::size_t(menu->actions().size()), PasteAsMenu::candidates(each.item).size());
        }
    }
}

TEST_F(HistoryViewsTest, ChoosingATransformSelectsThenPastesItOnce)
{
    const ClipItem first = add(ClipKind::text, "quiet words");
    add(ClipKind::text, "newest");
    model.prepareForShow();
    model.onPaste = [this](const ClipItem& item, bool plain) {
        EXPECT_TRUE(plain);
        model.putOnPasteboard(item, plain);
    };
    shell.localization->setCurrentLanguage("de");
    std::unique_ptr<PasteAsMenu> menu(PasteAsMenu::make(first, model, *shell.localization));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Einsetzen als");
    QAction* upper = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "GROSSBUCHSTABEN")
            upper = action;
    ASSERT_TRUE(upper);
    upper->trigger();
    EXPECT_EQ(model.selectedID(), first.id);
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "QUIET WORDS");
    EXPECT_FALSE(model.pendingTransform);
}

TEST_F(HistoryViewsTest, EmptyHistorySaysWhyInEveryLanguage)
{
    EmptyHistory empty(false, *shell.localization);
    EXPECT_EQ(empty.headline()->text(), "Nothing copied yet");
    EXPECT_EQ(empty.symbol()->property("symbolName").toString(), "doc.on.clipboard");
    empty.setSearching(true);
    EXPECT_EQ(empty.headline()->text(), "No match");
    EXPECT_EQ(empty.explanation()->text(), "Try other words or another filter.");
    EXPECT_EQ(empty.symbol()->property("symbolName").toString(), "magnifyingglass");
    for (const char* language : {"de", "ja", "zh-Hans"}) {
        shell.localization->setCurrentLanguage(language);
        shell.localization->postChanged();
        EXPECT_NE(empty.headline()->text(), "No match") << language;
    }

    KeyHint hint("↩", "Paste", *shell.localization);
    EXPECT_EQ(hint.keys()->text(), "↩");
    EXPECT_EQ(hint.keys()->font().weight(), QFont::DemiBold);
}

TEST_F(HistoryViewsTest, ASelectedChipIsAFaintAccentCapsule)
{
    FilterChip chip("Links", "link", true);
    int clicks = 0;
    QObject::connect(&chip, &FilterChip::clicked, [&] { ++clicks; });
    QPalette palette = chip.palette();
    const QColor accent(0, 90, 200);
    palette.setColor(QPalette::Highlight, accent);
    chip.setPalette(palette);
    chip.resize(chip.sizeHint());
    QImage selected(chip.size(), QImage::Format_ARGB32_Premultiplied);
    selected.fill(Qt::white);
    chip.render(&selected, QPoint(), QRegion(), QWidget::DrawChildren);
    // Inside the capsule, left of the symbol: the accent at 18 % on white.
    const QColor faint = selected.pixelColor(5, chip.height() / 2);
    EXPECT_NEAR(faint.blue(), 255 * 0.82 + 200 * 0.18, 3);
    EXPECT_NEAR(faint.red(), 255 * 0.82, 3);

    chip.setSelected(false);
    chip.resize(chip.sizeHint());
    QImage plain(chip.size(), QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::white);
    chip.render(&plain, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(plain.pixelColor(5, chip.height() / 2), QColor(Qt::white));
    chip.click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace quillmere
