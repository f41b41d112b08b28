#include "app/base/Shortcut.h"
#include "app/kit/PermissionHelp.h"
#include "app/kit/Popover.h"
#include "app/settings/GeneralSettings.h"
#include "app/settings/PermissionRow.h"
#include "tests/app/settings/SettingsTabsFixture.h"

#include <QLabel>
#include <QPushButton>

namespace quillmere::testing {
namespace {

using GeneralSettingsTest = SettingsTabsFixture;

TEST_F(GeneralSettingsTest, AFreshDomainShowsTheDefaultsAndEveryControlStoresItsKey)
{
    GeneralSettings tab(context);
    EXPECT_FALSE(tab.loginSwitch()->isChecked());
    const std::vector<std::pair<ShortcutAction, QString>> chords{
        {ShortcutAction::clipboardHistory, "Alt+C"}, {ShortcutAction::captureArea, "Ctrl+Alt+Shift+4"},
        {ShortcutAction::captureText, "Ctrl+Alt+Shift+T"}, {ShortcutAction::searchMenuBar, "Ctrl+Alt+Shift+M"},
        {ShortcutAction::pasteStack, "Ctrl+Alt+Shift+V"}};
    for (const auto& [action, text] : chords)
        EXPECT_EQ(tab.chordLabel(action)->text(), text);
    EXPECT_TRUE(tab.pasteSwitch()->isChecked());
    EXPECT_FALSE(tab.undoRow()->isVisibleTo(&tab));
    EXPECT_TRUE(tab.permissionRow()->isVisibleTo(&tab));

    tab.pasteSwitch()->click();
    ASSERT_TRUE(stored("paste.direct"));
    EXPECT_EQ(stored("paste.direct")->get<bool>() && !*stored("paste.direct")->get<bool>(), true);
    // Off: neither the permission row nor its note, whatever the permission.
    EXPECT_FALSE(tab.permissionRow()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.permissionNote()->isVisibleTo(&tab));

    tab.loginSwitch()->click();
    EXPECT_TRUE(desktop::SimLoginItems::shared().enabled());
    tab.loginSwitch()->click();
    EXPECT_FALSE(desktop::SimLoginItems::shared().enabled());
}

TEST_F(GeneralSettingsTest, AFailedLoginChangeShowsTheRealState)
{
    GeneralSettings tab(context);
    desktop::SimLoginItems::shared().failWith("the autostart folder is read-only");
    tab.loginSwitch()->click();
    EXPECT_FALSE(tab.loginSwitch()->isChecked());
    EXPECT_FALSE(desktop::SimLoginItems::shared().enabled());
}

TEST_F(GeneralSettingsTest, ChordTextsFollowWhatIsStoredRecordedAndImported)
{
    Shortcut::save(shell.defaults, std::nullopt, "shortcut.captureWindow");
    GeneralSettings tab(context);
    EXPECT_EQ(tab.chordLabel(ShortcutAction::captureWindow)->text(), "None");

    // A recording that ends shows what is stored then, and keeps it.
    tab.changeButton(ShortcutAction::captureArea)->click();
    ASSERT_TRUE(center->window());
    Shortcut::save(shell.defaults, Shortcut{17, desktop::ModifierFlags(0x100000 | 0x40000), "t"}, "shortcut.captureArea");
    center->window()->close();
    settle();
    EXPECT_EQ(tab.chordLabel(ShortcutAction::captureArea)->text(), "Ctrl+Super+T");

    // Changed behind the tab's back: the row keeps its text until a settings
    // file is applied.
    Shortcut::save(shell.defaults, std::nullopt, "shortcut.captureArea");
    tab.changeButton(ShortcutAction::captureWindow)->click();
    center->window()->close();
    settle();
    EXPECT_EQ(tab.chordLabel(ShortcutAction::captureArea)->text(), "Ctrl+Super+T");
    emit packs->changed();
    EXPECT_EQ(tab.chordLabel(ShortcutAction::captureArea)->text(), "None");
}

TEST_F(GeneralSettingsTest, RowsReadTheirOwnValuesAndButtonsTheirOwnTitles)
{
    Shortcut::save(shell.defaults, std::nullopt, "shortcut.captureWindow");
    GeneralSettings tab(context);
    for (const ShortcutAction action : {ShortcutAction::clipboardHistory, ShortcutAction::captureWindow}) {
        const QString title = QString::fromStdString(shortcut_action::title(action));
        SCOPED_TRACE(title.toStdString());
        const Reading chord = reading(tab.chordLabel(action));
        EXPECT_EQ(chord.name, tab.chordLabel(action)->text()) << "the chord, or None, is read";
        EXPECT_EQ(chord.labelledBy, QStringList{title});
        EXPECT_EQ(reading(tab.changeButton(action)).name, "Change…");
        EXPECT_EQ(tab.changeButton(action)->accessibleDescription(), title);
    }
    QPushButton* exportButton = nullptr;
    for (QPushButton* button : tab.findChildren<QPushButton*>())
        if (button->text() == "Export…")
            exportButton = button;
    ASSERT_TRUE(exportButton);
    const Reading exported = reading(exportButton);
    EXPECT_EQ(exported.name, "Export…");
    EXPECT_EQ(exported.labelledBy, QStringList{"Share this setup, or use one made for you"});
}

TEST_F(GeneralSettingsTest, TrustComesFromEitherCheckAndIsReadAgainWhenTheAppComesBack)
{
    auto& flags = sim().permissions;
    flags.accessibility = false;
    flags.eventTap = true;
    {
        GeneralSettings tab(context);
        EXPECT_TRUE(tab.permissionRow()->allowed());
    }
    flags.eventTap = false;
    GeneralSettings tab(context);
    EXPECT_FALSE(tab.permissionRow()->allowed());
    EXPECT_TRUE(tab.permissionRow()->allowButton()->isVisibleTo(&tab));
    tab.permissionRow()->reopenButton()->click();
    EXPECT_EQ(reopens, 1);

    flags.accessibility = true;
    const auto other = sim().addApplication("Notes", "org.example.Notes");
    sim().makeFront(other);
    EXPECT_FALSE(tab.permissionRow()->allowed()); // nothing polls
    sim().makeFront(sim().selfPid());
    EXPECT_TRUE(tab.permissionRow()->allowed());
    EXPECT_TRUE(tab.permissionRow()->allowedLabel()->isVisibleTo(&tab));
}

TEST_F(GeneralSettingsTest, AllowWithoutThePermissionSaysWhatIsMissingInsteadOfOpeningSettings)
{
    auto& flags = sim().permissions;
    flags.accessibility = false;
    flags.eventTap = false;
    GeneralSettings tab(context);
    tab.show();
    const int prompts = sim().accessibilityPrompts;
    tab.permissionRow()->allowButton()->click();
    EXPECT_EQ(sim().accessibilityPrompts, prompts + 1);
    EXPECT_TRUE(sim().openedURLs.empty());
    Popover* shown = permission_help::shown();
    ASSERT_TRUE(shown && shown->isVisible());
    auto* text = qobject_cast<QLabel*>(shown->content());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Quillmere needs an X11 session for hot keys, direct pasting and screen capture. "
                            "Choose an Xorg session when you log in.");
    shown->close();
    EXPECT_EQ(tab.permissionRow()->reopenButton()->toolTip(),
              "Changed the session? Quillmere checks again after it reopens.");
    EXPECT_EQ(tab.permissionNote()->text(),
              "Without it, picking an item only copies it and you press Ctrl+V yourself.");
}

TEST_F(GeneralSettingsTest, TheUndoRowShowsWhileAnImportCanBeUndoneAndItsChordsShowAtOnce)
{
    GeneralSettings tab(context);
    ConfigPack pack;
    pack.info.name = "Team";
    pack.settings = {{"capture.delay", ConfigValue::number(10)}};
    pack.shortcuts = std::vector<ShortcutEntry>{{"captureArea", PackShortcut{17, PackShortcut::control | PackShortcut::option, "t"}}};
    ModalScript script;
    importFile(packFile(pack), script);

    EXPECT_TRUE(tab.undoRow()->isVisibleTo(&tab));
    EXPECT_EQ(tab.undoTitle()->text(), "Imported “Team”.");
    EXPECT_EQ(tab.chordLabel(ShortcutAction::captureArea)->text(), "Alt+Super+T");

    script.then(ModalScript::clicking("Undo Import"));
    packs->undo();
    settle();
    EXPECT_FALSE(tab.undoRow()->isVisibleTo(&tab));
    EXPECT_EQ(tab.chordLabel(ShortcutAction::captureArea)->text(), "Ctrl+Alt+Shift+4");
}

} // namespace
} // namespace quillmere::testing
