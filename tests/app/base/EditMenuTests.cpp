#include "app/base/EditMenu.h"
#include "app/base/ShortcutAction.h"
#include "tests/app/base/ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

QStringList titles(const QMenu& menu)
{
    QStringList list;
    for (const QAction* item : menu.actions())
        list << (item->isSeparator() ? "-" : item->text() + " " + item->shortcut().toString());
    return list;
}

TEST(EditMenu, InstallingTwiceLeavesOneMenuWithTwoItems)
{
    EditMenu::install();
    EditMenu::install();
    QMenuBar* bar = EditMenu::mainMenu();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(QApplication::topLevelWidgets().count(bar), 1);
    EXPECT_EQ(titles(*bar->actions()[0]->menu()), QStringList{"Quit Quillmere Ctrl+Q"});
    EXPECT_EQ(bar->actions()[1]->text(), "Edit");
    EXPECT_EQ(titles(*bar->actions()[1]->menu()),
        (QStringList{"Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "-", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V",
            "Paste as Plain Text Ctrl+Alt+Shift+V", "Select All Ctrl+A"}));
}

TEST(EditMenu, EveryTitleAndShortcutTextIsTranslated)
{
    testing::ShellFixture f;
    EditMenu::install();
    QStringList english;
    for (const QAction* top : EditMenu::mainMenu()->actions()) {
        if (!top->text().isEmpty())
            english << top->text();
        for (const QAction* item : top->menu()->actions())
            if (!item->isSeparator())
                english << item->text();
    }
    for (ShortcutAction action : shortcut_action::available())
        english << QString::fromUtf8(shortcut_action::englishTitle(action).data());
    english << "Space" << "Press the new shortcut" << "Escape cancels. Delete removes the shortcut."
            << "Choose another combination.";
    for (const char* language : {"de", "ja", "zh-Hans"}) {
        const auto tables = f.localization->bundle(language);
        for (const QString& text : english)
            EXPECT_NE(tables->lookup(text.toStdString()), text.toStdString()) << language << ": " << text.toStdString();
    }
}

TEST(EditMenu, KeyEquivalentsReachTheFocusedField)
{
    EditMenu::install();
    QTextEdit editor;
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    auto* rich = new QMimeData;
    rich->setHtml("<b>bold</b> words");
    rich->setText("bold words");
    QGuiApplication::clipboard()->setMimeData(rich);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.toPlainText(), "bold words");
    EXPECT_FALSE(editor.toHtml().contains("font-weight:700")) << "pasted without the styling";

    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.toPlainText(), "");
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.toPlainText(), "bold words");
    QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor.textCursor().selectedText(), "bold words");
}

TEST(EditMenu, CommandQAsksTheAppToQuit)
{
    EditMenu::install();
    QLineEdit field;
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    QAction* quit = EditMenu::mainMenu()->actions()[0]->menu()->actions()[0];
    QSignalSpy triggered(quit, &QAction::triggered);
    QTest::keyClick(&field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
}

} // namespace
} // namespace quillmere
