#include "app/clipboard/ClipRowMenu.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/clipboard/CollectionMenus.h"
#include "app/clipboard/CollectionPrompt.h"
#include "app/clipboard/SmartActionsMenu.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "core/history/ClipRules.h"
#include "tests/app/clipboard/HistoryFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>

namespace quillmere {
namespace {

using testing::HistoryFixture;

// The titles of a menu's entries: "-" for a separator, a submenu's title
// followed by " ▸", a check mark after a checked entry.
std::vector<std::string> titles(const QMenu& menu)
{
    std::vector<std::string> out;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out.push_back("-");
        } else if (QMenu* sub = action->menu()) {
            out.push_back(sub->title().toStdString() + " ▸");
        } else {
            out.push_back(action->text().toStdString() + (action->isChecked() ? " ✓" : ""));
        }
    }
    return out;
}

QAction* entry(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
        if (QMenu* sub = action->menu())
            if (QAction* found = entry(*sub, title))
                return found;
    }
    return nullptr;
}

class HistoryMenusTest : public ::testing::Test, protected HistoryFixture {
protected:
    HistoryMenusTest()
    {
        shell.localization->setCurrentLanguage("en");
        Toast::setTiming({std::chrono::milliseconds(5), std::chrono::milliseconds(1)});
    }

    std::unique_ptr<QMenu> collectionMenu(const ClipItem& item, NamePrompt prompt = {})
    {
        model.reload(true);
        return std::unique_ptr<QMenu>(CollectionMenu::make(item, model, *shell.localization, nullptr, prompt));
    }

    std::unique_ptr<QMenu> chipMenu(const std::string& name, NamePrompt prompt)
    {
        model.reload(true);
        auto menu = std::make_unique<QMenu>();
        for (const ClipCollection& collection : model.collections())
            if (collection.name == name)
                CollectionChipMenu::fill(*menu, collection, model, *shell.localization, prompt);
        return menu;
    }

    std::unique_ptr<QMenu> smartMenu(const ClipItem& item)
    {
        auto menu = std::make_unique<QMenu>();
        SmartActionsMenu::addEntries(*menu, item, *service, *shell.localization);
        return menu;
    }

    static NamePrompt answering(std::optional<std::string> name)
    {
        return [name](const QString&, const std::string&) { return name; };
    }

    ClipboardViewModel model{*service, preferences};
};

TEST_F(HistoryMenusTest, CollectionsAreMadeToggledRenamedAndDeletedFromTheMenus)
{
    const ClipItem item = add(ClipKind::text, "Thanks, got it!");
    ASSERT_EQ(titles(*collectionMenu(item)), std::vector<std::string>{"New Collection…"});

    QString askedTitle;
    int revision = service->revision();
    collectionMenu(item, [&](const QString& title, const std::string& name) {
        askedTitle = title;
        EXPECT_EQ(name, "");
        return std::optional<std::string>("Replies");
    })->actions().front()->trigger();
    EXPECT_EQ(askedTitle, "New Collection");
    EXPECT_EQ(service->revision(), revision + 1);
    ASSERT_EQ(store().collections().size(), 1u);
    const ClipCollection replies = store().collections().front();
    EXPECT_EQ(replies.symbol, "folder");
    EXPECT_TRUE(store().collections(item.id).contains(replies.id));

    // Checked where it belongs; choosing it takes the clip out, again puts it back.
    EXPECT_EQ(titles(*collectionMenu(item)), (std::vector<std::string>{"Replies ✓", "-", "New Collection…"}));
    entry(*collectionMenu(item), "Replies")->trigger();
    EXPECT_FALSE(store().collections(item.id).contains(replies.id));
    EXPECT_EQ(titles(*collectionMenu(item)), (std::vector<std::string>{"Replies", "-", "New Collection…"}));
    entry(*collectionMenu(item), "Replies")->trigger();
    EXPECT_TRUE(store().collections(item.id).contains(replies.id));

    // The chip's menu: a cancelled rename changes nothing, a new collection starts empty.
    EXPECT_EQ(titles(*chipMenu("Replies", answering("x"))),
              (std::vector<std::string>{"Rename…", "New Collection…", "-", "Delete Collection"}));
    revision = service->revision();
    entry(*chipMenu("Replies", answering(std::nullopt)), "Rename…")->trigger();
    EXPECT_EQ(store().collections().front().name, "Replies");
    EXPECT_EQ(service->revision(), revision);
    std::string prefilled;
    entry(*chipMenu("Replies",
                    [&](const QString&, const std::string& name) {
                        prefilled = name;
                        return std::optional<std::string>("Answers");
                    }),
          "Rename…")
        ->trigger();
    EXPECT_EQ(prefilled, "Replies");
    EXPECT_EQ(store().collections().front().name, "Answers");
    entry(*chipMenu("Answers", answering("Brand")), "New Collection…")->trigger();
    ASSERT_EQ(store().collections().size(), 2u);
    EXPECT_EQ(store().collections().back().symbol, "star");
    EXPECT_EQ(store().collections().back().count, 0);

    // Deleting keeps the clip in the history.
    entry(*chipMenu("Answers", answering("x")), "Delete Collection")->trigger();
    ASSERT_EQ(store().collections().size(), 1u);
    EXPECT_TRUE(store().find(ClipStore::hash(ClipKind::text, item.text)));
    EXPECT_TRUE(store().collections(item.id).empty());
}

TEST_F(HistoryMenusTest, CollectionSymbolsCycleByTheCountOfCollections)
{
    for (int made = 0; made < 12; ++made)
        service->createCollection("C" + std::to_string(made), std::nullopt);
    EXPECT_EQ(service->createCollection("Thirteenth", std::nullopt)->symbol, "folder");
    store().deleteCollection(store().collections().front().id);
    // Thirteen minus one: the next takes the symbol at index 12 % 12 again.
    EXPECT_EQ(service->createCollection("After deletion", std::nullopt)->symbol, "folder");
    const int revision = service->revision();
    EXPECT_FALSE(service->createCollection("", std::nullopt));
    EXPECT_EQ(service->revision(), revision);
}

TEST_F(HistoryMenusTest, ThePromptAnswersTheTrimmedNameOrNothing)
{
    struct Case {
        std::string initial;
        QString typed;
        const char* button;
        std::optional<std::string> answer;
    };
    const std::vector<Case> cases = {
        {"", "  Brand colours \n", "Create", "Brand colours"},
        {"Replies", "   ", "Create", std::nullopt},
        {"Replies", "Other", "Cancel", std::nullopt},
        {"Replies", "", nullptr, std::nullopt}, // Return on an unchanged field keeps the name
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        QString shownName;
        QSize fieldSize;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            auto* field = dialog->findChild<QLineEdit*>();
            shownName = field->text();
            fieldSize = field->size();
            if (!each.button) {
                QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
            field->setText(each.typed);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == each.button)
                    button->click();
        });
        const auto answer = CollectionPrompt::ask("Rename Collection", each.initial);
        EXPECT_EQ(shownName.toStdString(), each.initial);
        EXPECT_EQ(fieldSize, QSize(CollectionPrompt::fieldWidth, CollectionPrompt::fieldHeight));
        EXPECT_EQ(answer, each.button ? each.answer : std::optional<std::string>(each.initial));
    }
}

TEST_F(HistoryMenusTest, SmartActionsNameAndOpenWhatTheClipHolds)
{
    struct Case {
        ClipItem item;
        std::vector<std::string> titles;
        std::vector<std::string> opened; // by triggering each entry in order
    };
    const std::string address = "Office: 350 Fifth Ave Suite 100, New York, NY 10118";
    const std::vector<Case> cases = {
        {add(ClipKind::link, "https://www.example.com/docs/page"), {"Open www.example.com"},
         {"https://www.example.com/docs/page"}},
        {add(ClipKind::text, "someone@example.com"), {"New Email to someone@example.com"},
         {"mailto:someone@example.com"}},
        {add(ClipKind::text, "Call me on +1 (415) 555-0132 after six"), {"Call +1 (415) 555-0132"},
         {"tel:+14155550132"}},
        {add(ClipKind::text, address), {"Show “350 Fifth Ave Suite 100, New York, NY 10…” in Maps"},
         {"https://www.openstreetmap.org/search?query=350 Fifth Ave Suite 100, New York, NY 10118"}},
        {add(ClipKind::text, "nothing to see here"), {}, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.item.text);
        desktop::SimDesktop::shared().openedURLs.clear();
        const auto menu = smartMenu(each.item);
        EXPECT_EQ(titles(*menu), each.titles);
        for (QAction* action : menu->actions())
            action->trigger();
        std::vector<std::string> opened;
        for (const QUrl& url : desktop::SimDesktop::shared().openedURLs)
            opened.push_back(QUrl::fromPercentEncoding(url.toEncoded()).toStdString());
        EXPECT_EQ(opened, each.opened);
    }
}

TEST_F(HistoryMenusTest, CopiedColoursAndCodesStayOutOfTheHistory)
{
    const ClipItem colour = add(ClipKind::text, "#FF8800");
    const auto menu = smartMenu(colour);
    ASSERT_EQ(menu->actions().size(), 1);
    QMenu* formats = menu->actions().front()->menu();
    ASSERT_TRUE(formats);
    EXPECT_EQ(formats->title(), "Copy Colour As");
    ASSERT_GE(formats->actions().size(), 2);
    EXPECT_TRUE(formats->actions().front()->text().contains("   #"));
    formats->actions().front()->trigger();
    const std::string copied = board().string(desktop::pasteboardType::string).value_or("");
    EXPECT_TRUE(formats->actions().front()->text().endsWith(QString::fromStdString("   " + copied)));
    EXPECT_TRUE(board().data(std::string(ClipRules::selfCopyType)));
    ASSERT_TRUE(Toast::current());
    EXPECT_EQ(Toast::current()->findChild<QLabel*>("message")->text().toStdString(), "Copied " + copied);

    ClipItem scanned = add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(picture())));
    scanned.ocrText = "Scan me\nQR: https://qr.example/x";
    EXPECT_EQ(titles(*smartMenu(scanned)),
              (std::vector<std::string>{"Open qr.example", "Copy “https://qr.example/x”"}));
    entry(*smartMenu(scanned), "Copy “https://qr.example/x”")->trigger();
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "https://qr.example/x");
    EXPECT_TRUE(board().data(std::string(ClipRules::selfCopyType)));
}

TEST_F(HistoryMenusTest, ShowInFinderNeedsOneFileThatStillExistsAndRevealsThemAll)
{
    const std::filesystem::path gone = folder.path() / "gone.txt";
    const std::filesystem::path kept = folder.path() / "kept.txt";
    std::ofstream(kept) << "kept";
    const ClipItem missing = add(ClipKind::files, gone.string());
    EXPECT_EQ(titles(*smartMenu(missing)), std::vector<std::string>{});

    const ClipItem both = add(ClipKind::files, gone.string() + "\n" + kept.string());
    const auto menu = smartMenu(both);
    ASSERT_EQ(titles(*menu), std::vector<std::string>{"Show in File Manager"});
    desktop::SimDesktop::shared().revealedFiles.clear();
    menu->actions().front()->trigger();
    ASSERT_EQ(desktop::SimDesktop::shared().revealedFiles.size(), 1u);
    const std::vector<QUrl> expected{QUrl::fromLocalFile(QString::fromStdString(gone.string())),
                                     QUrl::fromLocalFile(QString::fromStdString(kept.string()))};
    EXPECT_EQ(desktop::SimDesktop::shared().revealedFiles.front(), expected);
}

TEST_F(HistoryMenusTest, TitlesQuoteFortyCharactersAsAReaderCountsThem)
{
    EXPECT_EQ(SmartActionsMenu::shortened(std::string(40, 'a')), QString(40, 'a'));
    EXPECT_EQ(SmartActionsMenu::shortened(std::string(41, 'a')), QString(40, 'a') + u'…');
    std::string flags;
    for (int i = 0; i < 41; ++i)
        flags += "🇩🇪";
    const QString cut = SmartActionsMenu::shortened(flags);
    EXPECT_TRUE(cut.endsWith(u'…'));
    EXPECT_EQ(cut.size(), 40 * 4 + 1);
}

TEST_F(HistoryMenusTest, RowMenusOfferWhatFitsTheKind)
{
    const ClipItem text = add(ClipKind::text, "plain words");
    const ClipItem link = add(ClipKind::link, "https://example.com");
    const ClipItem bare = add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(picture(3, 3))));
    ClipItem read = add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(picture(5, 5))));
    store().setRecognizedText(read.id, "Invoice 42");
    read = *store().find(ClipStore::hash(ClipKind::image, ClipStore::Bytes(image::encodePng(picture(5, 5)))));
    const ClipItem files = add(ClipKind::files, "/nowhere/Report.pdf");
    store().setPinned(files.id, true);
    model.reload(true);

    struct Case {
        ClipItem item;
        std::vector<std::string> titles;
    };
    const std::string collections = "Add to Collection ▸";
    const std::vector<Case> cases = {
        {text, {"Paste", "Paste as Plain Text", "Paste As ▸", collections, "Pin", "-", "Delete"}},
        {link, {"Paste", "Paste As ▸", "Open example.com", collections, "Pin", "-", "Delete"}},
        {bare, {"Paste", collections, "Annotate", "Pin", "-", "Delete"}},
        {read, {"Paste", collections, "Annotate", "Copy Recognized Text", "Pin", "-", "Delete"}},
        {*store().find(ClipStore::hash(ClipKind::files, files.text)), {"Paste", collections, "Unpin", "-", "Delete"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(rawValue(each.item.kind)) + " " + each.item.text);
        QMenu menu;
        ClipRowMenu::fill(menu, each.item, model, *shell.localization);
        EXPECT_EQ(titles(menu), each.titles);
    }
}

TEST_F(HistoryMenusTest, RowMenuActionsReachTheHistory)
{
    ClipItem read = add(ClipKind::image, "", std::nullopt, ClipStore::Bytes(image::encodePng(picture())));
    store().setRecognizedText(read.id, "Invoice 42");
    read.ocrText = "Invoice 42";
    const ClipItem note = add(ClipKind::text, "a note");
    model.reload(true);
    std::vector<std::pair<std::int64_t, bool>> pasted;
    model.onPaste = [&](const ClipItem& item, bool plain) { pasted.emplace_back(item.id, plain); };
    const auto run = [&](const ClipItem& item, const QString& title) {
        QMenu menu;
        ClipRowMenu::fill(menu, item, model, *shell.localization);
        entry(menu, title)->trigger();
    };

    run(note, "Paste as Plain Text");
    run(read, "Paste");
    EXPECT_EQ(pasted, (std::vector<std::pair<std::int64_t, bool>>{{note.id, true}, {read.id, false}}));

    const int revision = service->revision();
    run(note, "Pin");
    EXPECT_TRUE(store().find(ClipStore::hash(ClipKind::text, "a note"))->pinned);
    run(note, "Delete");
    EXPECT_FALSE(store().find(ClipStore::hash(ClipKind::text, "a note")));
    EXPECT_EQ(service->revision(), revision + 2);
    drain(model);
    EXPECT_TRUE(std::ranges::none_of(model.items(), [&](const ClipItem& each) { return each.id == note.id; }));

    // Recognised text goes on the pasteboard as another application's copy.
    service->start();
    run(read, "Copy Recognized Text");
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "Invoice 42");
    EXPECT_FALSE(board().data(std::string(ClipRules::selfCopyType)));
    service->watcher()->check();
    EXPECT_TRUE(store().find(ClipStore::hash(ClipKind::text, "Invoice 42")));
}

} // namespace
} // namespace quillmere
