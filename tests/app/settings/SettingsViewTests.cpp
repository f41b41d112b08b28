#include "app/settings/SettingsView.h"
#include "app/settings/SettingsWindow.h"
#include "tests/app/settings/SettingsTabsFixture.h"

#include <QAccessible>
#include <QDir>
#include <QScrollArea>
#include "app/settings/SettingsTabs.h"

namespace quillmere::testing {
namespace {

using SettingsViewTest = SettingsTabsFixture;

TEST_F(SettingsViewTest, SixTabsInOrderAtOneFixedSize)
{
    SettingsWindow window("Quillmere Settings", new SettingsView(context));
    window.show();
    settle();
    auto* view = window.findChild<SettingsView*>();
    ASSERT_TRUE(view);
    SettingsTabs* tabs = view->tabs();
    const QStringList titles{"General", "Clipboard", "Capture", "Menu Bar", "Monitor", "About"};
    ASSERT_EQ(tabs->count(), titles.size());
    const QByteArray shots = qgetenv("QUILLMERE_SHOTS");
    for (int index = 0; index < tabs->count(); ++index) {
        EXPECT_EQ(tabs->tabText(index), titles[index]);
        EXPECT_FALSE(tabs->tabIcon(index).isNull()) << titles[index].toStdString();
        tabs->setCurrentIndex(index);
        settle();
        EXPECT_EQ(window.size(), QSize(560, 520)) << titles[index].toStdString();
        EXPECT_EQ(view->size(), QSize(560, 520));
        if (shots.isEmpty())
            continue;
        window.grab().save(QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("settings-%1.png").arg(index + 1)));
        // The whole page, also what needs scrolling.
        if (auto* form = tabs->widget(index)->findChild<QScrollArea*>())
            form->widget()->grab().save(
                QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("settings-page-%1.png").arg(index + 1)));
    }
    EXPECT_EQ(window.windowTitle(), "Quillmere Settings");
}

TEST_F(SettingsViewTest, TheTabsAreATabListThatAssistiveToolsSwitch)
{
    SettingsWindow window("Quillmere Settings", new SettingsView(context));
    window.show();
    settle();
    SettingsTabs* tabs = window.findChild<SettingsView*>()->tabs();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabs->tabRow());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_EQ(list->childCount(), tabs->count());
    // Backwards, so every press moves away from the tab shown.
    for (int index = tabs->count() - 1; index >= 0; --index) {
        QAccessibleInterface* tab = list->child(index);
        ASSERT_TRUE(tab && tab->actionInterface());
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), tabs->tabText(index));
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
        EXPECT_EQ(tabs->currentIndex(), index) << tabs->tabText(index).toStdString();
        EXPECT_TRUE(tabs->widget(index)->isVisible());
        for (int other = 0; other < tabs->count(); ++other)
            EXPECT_EQ(list->child(other)->state().selected, other == index);
    }
    // A tab checked without a click (a tool's toggle) shows its page too.
    tabs->tabButton(2)->toggle();
    settle();
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(tabs->widget(2)->isVisible());
}

TEST_F(SettingsViewTest, ALanguageChangeRetitlesEverythingAndReturnsToTheFirstTab)
{
    SettingsWindow window("Quillmere Settings", new SettingsView(context));
    window.show();
    settle();
    auto* view = window.findChild<SettingsView*>();
    view->tabs()->setCurrentIndex(3);
    QPointer<SettingsTabs> before = view->tabs();

    prefs.setLanguage("de");
    settle();
    ASSERT_TRUE(view->tabs());
    EXPECT_NE(view->tabs(), before.data());
    EXPECT_EQ(view->tabs()->currentIndex(), 0);
    const QStringList german{"Allgemein", "Zwischenablage", "Aufnehmen", "Menüleiste", "Monitor", "Über"};
    for (int index = 0; index < german.size(); ++index)
        EXPECT_EQ(view->tabs()->tabText(index), german[index]);
    EXPECT_TRUE(hasText(view->tabs()->widget(0), "Tastenkürzel"));
    EXPECT_TRUE(hasText(view->tabs()->widget(0), "Strg+Alt+Umschalt+4")) << "chords in the German desktop's words";
    EXPECT_EQ(window.size(), QSize(560, 520));

    if (const QByteArray shots = qgetenv("QUILLMERE_SHOTS"); !shots.isEmpty()) {
        for (int index : {0, 1, 2, 3}) {
            view->tabs()->setCurrentIndex(index);
            settle();
            window.grab().save(QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("settings-de-%1.png").arg(index + 1)));
        }
        prefs.setLanguage("ja");
        settle();
        for (int index : {0, 1, 2}) {
            view->tabs()->setCurrentIndex(index);
            settle();
            window.grab().save(QDir(QString::fromUtf8(shots)).filePath(QStringLiteral("settings-ja-%1.png").arg(index + 1)));
        }
    }
}

} // namespace
} // namespace quillmere::testing
