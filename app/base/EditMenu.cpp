#include "app/base/EditMenu.h"

#include "app/base/L.h"
#include "platform/desktop/QtKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <optional>

namespace quillmere {

namespace {

using namespace desktop;

// Sends a standard editing command to the focused widget, or else to the
// nearest of its containers that understands it: a toolbar button with the
// keyboard still undoes in its editor.
void sendToFocus(const char* command)
{
    const QByteArray slot = QByteArray(command) + "()";
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->metaObject()->indexOfMethod(slot.constData()) >= 0) {
            QMetaObject::invokeMethod(widget, command);
            return;
        }
    }
}

void pasteAsPlainText()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (focus->metaObject()->indexOfMethod("pasteAsPlainText()") >= 0) {
        QMetaObject::invokeMethod(focus, "pasteAsPlainText");
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        rich->insertPlainText(QGuiApplication::clipboard()->text());
    } else {
        sendToFocus("paste"); // line edits and plain text views paste plain text anyway
    }
}

// Key equivalents of the main menu. There is no menu bar on screen to own
// them, so an application-wide filter offers each chord to the menu before
// the focused widget's own shortcuts, as the platform does.
class KeyEquivalents : public QObject {
public:
    explicit KeyEquivalents(QMenuBar& menu)
        : QObject(&menu)
        , menu_(menu)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Press press{watched, key->key(), static_cast<int>(key->modifiers().toInt()), key->timestamp()};
        if (event->type() == QEvent::KeyPress) {
            const bool handled = handled_ && *handled_ == press;
            handled_.reset();
            return handled;
        }
        if (handled_ && *handled_ == press) {
            key->accept();
            return true;
        }
        QAction* item = itemFor(QKeySequence(key->keyCombination()));
        if (!item || !item->isEnabled())
            return false;
        handled_ = press;
        key->accept();
        item->trigger();
        return true;
    }

private:
    struct Press {
        QObject* receiver;
        int key;
        int modifiers;
        quint64 timestamp;
        bool operator==(const Press&) const = default;
    };

    QAction* itemFor(const QKeySequence& chord) const
    {
        for (const QMenu* menu : menu_.findChildren<QMenu*>())
            for (QAction* item : menu->actions())
                if (!item->shortcut().isEmpty() && item->shortcut() == chord)
                    return item;
        return nullptr;
    }

    QMenuBar& menu_;
    std::optional<Press> handled_;
};

QKeySequence equivalent(int keyCode, ModifierFlags modifiers)
{
    return QKeySequence(QKeyCombination(modifiersToQt(modifiers), Qt::Key(qtKeyFromKeyCode(keyCode))));
}

QAction* addItem(QMenu& menu, const QString& title, int keyCode, ModifierFlags modifiers, std::function<void()> action)
{
    QAction* item = menu.addAction(title);
    item->setShortcut(equivalent(keyCode, modifiers));
    QObject::connect(item, &QAction::triggered, item, std::move(action));
    return item;
}

// The application's one main menu.
QPointer<QMenuBar>& installed()
{
    static QPointer<QMenuBar> menu;
    return menu;
}

} // namespace

void EditMenu::install()
{
    delete installed().data();
    auto* bar = new QMenuBar;

    auto* appMenu = new QMenu(bar);
    addItem(*appMenu, L("Quit Quillmere"), keycode::q, modifier::command, [] { QCoreApplication::quit(); });
    bar->addMenu(appMenu);

    auto* edit = new QMenu(L("Edit"), bar);
    addItem(*edit, L("Undo"), keycode::z, modifier::command, [] { sendToFocus("undo"); });
    addItem(*edit, L("Redo"), keycode::z, modifier::shift | modifier::command, [] { sendToFocus("redo"); });
    edit->addSeparator();
    addItem(*edit, L("Cut"), keycode::x, modifier::command, [] { sendToFocus("cut"); });
    addItem(*edit, L("Copy"), keycode::c, modifier::command, [] { sendToFocus("copy"); });
    addItem(*edit, L("Paste"), keycode::v, modifier::command, [] { sendToFocus("paste"); });
    addItem(*edit, L("Paste as Plain Text"), keycode::v, modifier::shift | modifier::option | modifier::command,
        pasteAsPlainText);
    addItem(*edit, L("Select All"), keycode::a, modifier::command, [] { sendToFocus("selectAll"); });
    bar->addMenu(edit);

    new KeyEquivalents(*bar); // owned by the menu, goes with it
    installed() = bar;
}

QMenuBar* EditMenu::mainMenu()
{
    return installed().data();
}

} // namespace quillmere
