#include "app/base/ShortcutText.h"

#include "app/base/Shortcut.h"

namespace quillmere {

QString chordText(const UserDefaults& defaults, ShortcutAction action, const QString& offText)
{
    const Shortcut::Stored stored = Shortcut::saved(defaults, shortcut_action::defaultsKey(action));
    if (!stored)
        return QString::fromStdString(shortcut_action::defaultShortcut(action).display());
    if (!*stored)
        return offText;
    return QString::fromStdString((*stored)->display());
}

} // namespace quillmere
