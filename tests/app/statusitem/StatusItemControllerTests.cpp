#include "app/base/Shortcut.h"
#include "app/clipboard/ClipboardService.h"
#include "app/statusitem/StatusItemController.h"
#include "core/history/ClipStore.h"
#include "core/support/Sha256.h"
#include "platform/desktop/StatusBar.h"
#include "tests/app/base/AlertAnswer.h"
#include "tests/app/clipboard/ClipboardFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::AlertAnswerer;

struct StatusItemControllerTest : ::testing::Test, testing::ClipboardFixture {
    testing::TempDir folder;
    std::unique_ptr<ClipboardService> service =
        std::make_unique<ClipboardService>(std::make_unique<ClipStore>(folder.path()), preferences);
    std::unique_ptr<StatusItemController> controller = std::make_unique<StatusItemController>(
        *service, preferences, desktop::StatusBar::system(), *shell.localization, shell.defaults);

    // The rows as the menu shows them: separators as "—", sections as "[title]".
    std::vector<QString> rows()
    {
        QMenu menu;
        controller->menuNeedsUpdate(menu);
        std::vector<QString> titles;
        for (QAction* row : menu.actions()) {
            if (row->isSeparator() && row->text().isEmpty())
                titles.push_back(QStringLiteral("—"));
            else if (row->isSeparator())
                titles.push_back("[" + row->text() + "]");
            else
                titles.push_back(row->text());
        }
        return titles;
    }

    QAction* row(QMenu& menu, const QString& startingWith)
    {
        controller->menuNeedsUpdate(menu);
        for (QAction* action : menu.actions())
            if (action->text().startsWith(startingWith))
                return action;
        return nullptr;
    }

    void addText(const std::string& text, bool pinned = false)
    {
        const auto digest = crypto::sha256({text});
        const ClipItem item = service->store().add(ClipKind::text, text, std::nullopt, std::nullopt, digest,
                                                   std::nullopt, std::nullopt, 1000 + double(++added));
        if (pinned)
            service->store().setPinned(item.id, true);
    }
    int added = 0;
};

TEST_F(StatusItemControllerTest, TheMenuFollowsTheStateRowByRow)
{
    const std::vector<QString> empty = rows();
    ASSERT_GE(empty.size(), 2u);
    EXPECT_EQ(empty[0], "Clipboard History\tAlt+C");
    EXPECT_EQ(empty[1], QString::fromUtf8("Paste Stack\u2026\tCtrl+Alt+Shift+V")) << "no clip rows in between";
    EXPECT_EQ(empty[2], "Pause Recording");
    EXPECT_EQ(empty[4], "[Capture]") << "no recording row until one runs";
    EXPECT_EQ(empty[5], "Capture Area\tCtrl+Alt+Shift+4");
    EXPECT_EQ(empty.back(), "Quit Quillmere\tCtrl+Q");
    EXPECT_NE(std::find(empty.begin(), empty.end(), QString::fromUtf8("Settings\u2026\tCtrl+,")), empty.end());
    EXPECT_EQ(std::count(empty.begin(), empty.end(), QStringLiteral("Close Pinned Screenshots")), 0);

    for (int i = 0; i < 7; ++i)
        addText("clip " + std::to_string(i));
    preferences.setPaused(true);
    controller->isRecording = [] { return true; };
    controller->pinCount = [] { return 2; };
    controller->pasteStackActive = [] { return true; };
    controller->steps = StatusItemController::StepsLink{[] { return QStringLiteral("Stop Steps"); }, [] {}};
    Shortcut::save(shell.defaults, std::nullopt, shortcut_action::defaultsKey(ShortcutAction::captureArea));

    const std::vector<QString> busy = rows();
    EXPECT_EQ(busy[1], "    clip 6") << "the newest clip first, indented";
    EXPECT_EQ(busy[5], "    clip 2") << "five clips at most";
    EXPECT_EQ(busy[6], "Stop Paste Stack\tCtrl+Alt+Shift+V");
    EXPECT_EQ(busy[7], "Resume Recording");
    EXPECT_EQ(busy[9], "Stop Recording") << "right after the first separator";
    EXPECT_EQ(busy[11], "Capture Area") << "a hot key turned off shows no chord";
    EXPECT_NE(std::find(busy.begin(), busy.end(), QStringLiteral("Stop Steps")), busy.end());
    EXPECT_NE(std::find(busy.begin(), busy.end(), QStringLiteral("Close Pinned Screenshots")), busy.end());
}

TEST_F(StatusItemControllerTest, TheMenuWritesChordsAsThisDesktopDoesInItsLanguage)
{
    const std::pair<const char*, QStringList> languages[] = {
        {"en", {"Clipboard History\tAlt+C", "Capture Area\tCtrl+Alt+Shift+4", "Quit Quillmere\tCtrl+Q"}},
        {"de", {"Zwischenablageverlauf\tAlt+C", "Bereich aufnehmen\tStrg+Alt+Umschalt+4", "Quillmere beenden\tStrg+Q"}},
    };
    addText("Meeting notes");
    for (const auto& [language, wanted] : languages) {
        SCOPED_TRACE(language);
        preferences.setLanguage(language);
        QCoreApplication::processEvents();
        const std::vector<QString> shown = rows();
        for (const QString& row : wanted)
            EXPECT_NE(std::find(shown.begin(), shown.end(), row), shown.end()) << row.toStdString();
        if (const QByteArray folder = qgetenv("QUILLMERE_SHOTS"); !folder.isEmpty()) {
            QMenu menu;
            controller->menuNeedsUpdate(menu);
            menu.ensurePolished();
            menu.adjustSize();
            menu.grab().save(QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("status-menu-%1.png").arg(language)));
        }
    }
    preferences.setLanguage("en");
}

TEST_F(StatusItemControllerTest, PausingDimsTheItemAndChangesItsToolTip)
{
    desktop::StatusItem* item = controller->statusItem();
    EXPECT_TRUE(item->imageIsTemplate());
    EXPECT_EQ(item->accessibilityDescription(), "Quillmere");
    EXPECT_EQ(item->toolTip(), "Quillmere");
    preferences.setPaused(true);
    EXPECT_TRUE(item->appearsDisabled());
    EXPECT_EQ(item->toolTip(), "Quillmere: clipboard recording paused");
    QMenu menu;
    row(menu, "Resume Recording")->trigger();
    EXPECT_FALSE(preferences.paused());
    EXPECT_FALSE(item->appearsDisabled());
    EXPECT_EQ(item->toolTip(), "Quillmere");
}

TEST_F(StatusItemControllerTest, RowsActAndCaptureRowsWaitForTheMenuToClose)
{
    addText("first line\nsecond");
    std::vector<ShortcutAction> captured;
    int histories = 0;
    controller->capture = [&](ShortcutAction action) { captured.push_back(action); };
    controller->openClipboardHistory = [&] { ++histories; };

    QMenu menu;
    row(menu, "Capture Window")->trigger();
    EXPECT_TRUE(captured.empty());
    QTest::qWait(StatusItemController::captureDelayMilliseconds + 100);
    EXPECT_EQ(captured, std::vector<ShortcutAction>{ShortcutAction::captureWindow});

    row(menu, "Clipboard History")->trigger();
    EXPECT_EQ(histories, 1);

    // A recent clip goes back to the pasteboard; one deleted meanwhile does nothing.
    QAction* recent = row(menu, "    first line");
    ASSERT_TRUE(recent);
    recent->trigger();
    EXPECT_EQ(board().string(desktop::pasteboardType::string), "first line\nsecond");
    service->store().clear(true);
    board().clearContents();
    recent->trigger();
    EXPECT_FALSE(board().string(desktop::pasteboardType::string));
}

TEST_F(StatusItemControllerTest, ClearHistoryKeepsPinnedUnlessTheBoxIsTickedAndCancelKeepsAll)
{
    addText("kept when pinned", true);
    addText("plain");
    const int revision = service->revision();
    QMenu menu;
    {
        AlertAnswerer cancel(AlertAnswerer::clicking("Cancel"));
        row(menu, "Clear History")->trigger();
    }
    service->finishWrites();
    EXPECT_EQ(service->store().items(ClipFilter::all, "", 10).size(), 2u);
    EXPECT_EQ(service->revision(), revision);
    {
        AlertAnswerer clear(AlertAnswerer::clicking("Clear"));
        row(menu, "Clear History")->trigger();
    }
    service->finishWrites();
    EXPECT_EQ(service->store().items(ClipFilter::all, "", 10).size(), 1u);
    EXPECT_EQ(service->revision(), revision + 1);
    {
        AlertAnswerer clearAll([](QMessageBox& box) {
            ASSERT_TRUE(box.checkBox());
            EXPECT_EQ(box.checkBox()->text(), "Also remove pinned items");
            box.checkBox()->setChecked(true);
            AlertAnswerer::clicking("Clear")(box);
        });
        row(menu, "Clear History")->trigger();
    }
    service->finishWrites();
    EXPECT_TRUE(service->store().items(ClipFilter::all, "", 10).empty());
}

TEST_F(StatusItemControllerTest, TurningTheMenuBarManagerOnExplainsItAndOffSaysNothing)
{
    QMenu menu;
    {
        AlertAnswerer answer([](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Hiding menu bar items");
            box.buttons().front()->click();
        });
        row(menu, "Hide Menu Bar Items")->trigger();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_TRUE(preferences.menuBarManagerEnabled());
    {
        AlertAnswerer answer(AlertAnswerer::clicking("OK"));
        row(menu, "Stop Hiding Menu Bar Items")->trigger();
        EXPECT_EQ(answer.count(), 0);
    }
    EXPECT_FALSE(preferences.menuBarManagerEnabled());
}

TEST_F(StatusItemControllerTest, AmpersandsInTitlesAreShownNotTakenForMnemonics)
{
    addText("Tom & Jerry");
    const std::vector<QString> titles = rows();
    EXPECT_EQ(titles[1], "    Tom && Jerry");
    EXPECT_NE(std::find(titles.begin(), titles.end(), QStringLiteral("Welcome && Permissions\u2026")), titles.end());
}

} // namespace
} // namespace quillmere
