#include "app/shelf/QuickLook.h"
#include "app/shelf/ShelfActions.h"
#include "app/shelf/ShelfItemMenu.h"
#include "platform/desktop/Pasteboard.h"
#include "tests/app/shelf/ShelfFixture.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::ShelfFixture;

class ShelfMenuTest : public ::testing::Test, protected ShelfFixture {
protected:
    ShelfActions actions{model, state};

    std::vector<std::pair<QString, bool>> entries(const ClipItem& item)
    {
        QMenu menu;
        ShelfItemMenu::fill(menu, item, actions, *shell.localization);
        std::vector<std::pair<QString, bool>> out;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                out.emplace_back(action->text(), action->isEnabled());
        return out;
    }

    static bool has(const std::vector<std::pair<QString, bool>>& menu, const QString& text)
    {
        return std::ranges::find(menu, text, &std::pair<QString, bool>::first) != menu.end();
    }
};

TEST_F(ShelfMenuTest, MenusPerKind)
{
    const ClipItem text = add(ClipKind::text, "hello");
    ClipItem photo = picture(QSize(10, 10));
    store().setRecognizedText(photo.id, "Invoice 42");
    load();
    photo = *store().item(photo.id);

    const auto textMenu = entries(text);
    EXPECT_FALSE(has(textMenu, "Annotate"));
    EXPECT_FALSE(has(textMenu, "Copy Text in Image"));
    EXPECT_TRUE(std::ranges::find(textMenu, std::pair<QString, bool>("Paste as Plain Text", true)) != textMenu.end());
    EXPECT_TRUE(has(textMenu, "Pin"));
    // The history list's own submenus: the collections one always.
    QMenu menu;
    ShelfItemMenu::fill(menu, text, actions, *shell.localization);
    EXPECT_TRUE(std::ranges::any_of(menu.actions(), [](QAction* a) { return a->menu() != nullptr; }));

    const auto photoMenu = entries(photo);
    EXPECT_TRUE(has(photoMenu, "Annotate"));
    EXPECT_TRUE(has(photoMenu, "Copy Text in Image"));
    EXPECT_TRUE(std::ranges::find(photoMenu, std::pair<QString, bool>("Paste as Plain Text", false)) != photoMenu.end());

    // The recognised text goes out as another application's copy.
    actions.copyTextInImage(photo);
    EXPECT_EQ(desktop::Pasteboard::general().string(desktop::pasteboardType::string), std::optional<std::string>("Invoice 42"));

    actions.togglePinned(text);
    load();
    EXPECT_TRUE(has(entries(*store().item(text.id)), "Unpin"));
}

TEST_F(ShelfMenuTest, DeleteActsOnlyOnALoadedClip)
{
    const ClipItem first = add(ClipKind::text, "first");
    const ClipItem second = add(ClipKind::text, "second");
    const ClipItem third = add(ClipKind::text, "third");
    load();
    ClipItem gone = second;
    gone.id = 4242;
    actions.deleteCard(gone);
    EXPECT_EQ(texts(model), (std::vector<std::string>{"third", "second", "first"}));
    actions.deleteCard(second);
    EXPECT_EQ(texts(model), (std::vector<std::string>{"third", "first"}));
    EXPECT_EQ(model.selectedID(), first.id);
    EXPECT_TRUE(store().item(third.id));
}

TEST_F(ShelfMenuTest, DragCarriesTheTypesOfItsKind)
{
    const ClipItem text = add(ClipKind::text, "hello ü");
    const ClipItem link = add(ClipKind::link, "  https://example.com/a \n");
    const ClipItem notLink = add(ClipKind::link, "not a url");
    const ClipItem files = add(ClipKind::files, "/tmp/a.txt\n/tmp/b.txt\n/tmp/c.txt");
    const ClipItem photo = picture(QSize(8, 8));
    ClipItem noPayload = photo;
    noPayload.imagePath.reset();

    EXPECT_EQ(actions.dragData(text)->text(), QString("hello ü"));
    const auto linkData = actions.dragData(link);
    EXPECT_EQ(linkData->urls(), QList<QUrl>{QUrl("https://example.com/a")});
    EXPECT_EQ(linkData->text(), "https://example.com/a");
    const auto plain = actions.dragData(notLink);
    EXPECT_TRUE(plain->urls().isEmpty());
    EXPECT_EQ(plain->text(), "not a url");
    EXPECT_EQ(actions.dragData(files)->urls(), QList<QUrl>{QUrl::fromLocalFile("/tmp/a.txt")});
    const auto picture = actions.dragData(photo);
    EXPECT_EQ(picture->urls().size(), 1);
    EXPECT_TRUE(picture->hasFormat("image/png"));
    EXPECT_TRUE(actions.dragData(noPayload)->formats().isEmpty());
}

TEST_F(ShelfMenuTest, HintsFollowSelectionAndPasting)
{
    add(ClipKind::link, "https://example.com");
    const ClipItem note = add(ClipKind::text, "note");
    load();
    const auto labels = [&](bool quickLook) {
        std::vector<QString> out;
        for (const ShelfHint& hint : shelfHints(model, quickLook, *shell.localization))
            out.push_back(hint.key + " " + hint.label);
        return out;
    };
    preferences.setPasteDirectly(false);
    model.setSelectedID(note.id);
    EXPECT_EQ(labels(false), (std::vector<QString>{"← → choose", "Return copy", "Shift+Return plain text", "↓ preview",
                                                   "Ctrl+P pin", "Ctrl+Backspace delete", " Tab type",
                                                   "Ctrl+H all history", "Esc close"}));
    model.setSelectedID(model.items()[1].id);
    const auto linkHints = labels(true);
    EXPECT_EQ(linkHints[2], "↑ close preview");
    EXPECT_EQ(linkHints.size(), 8u);
}

TEST(QuickLookRules, ColourRowsAndPictureBounds)
{
    using Rows = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(colorRows({1, 0.5, 0, 1, ""}), (Rows{{"HEX", "#FF7F00"},
                                                   {"RGB", "rgb(255, 127, 0)"},
                                                   {"HSB", "hsb(30, 100%, 100%)"},
                                                   {"SwiftUI", "Color(red: 1.000, green: 0.500, blue: 0.000)"}}));
    // A grey has no hue: 0, never −1.
    EXPECT_EQ(colorRows({0.5, 0.5, 0.5, 1, ""})[2].second, "hsb(0, 0%, 50%)");
    EXPECT_EQ(quickLookPixels(QSize(4000, 3000), 1200), 2800);
    EXPECT_EQ(quickLookPixels(QSize(1000, 8000), 1200), 8000);
    EXPECT_EQ(quickLookPixels(QSize(300, 200), 1200), 300);
    EXPECT_EQ(quickLookPixels(QSize(30000, 30000), 1200), 2800);
    EXPECT_EQ(quickLookPixels(QSize(1000, 30000), 1200), 20000);
}

} // namespace
} // namespace quillmere
