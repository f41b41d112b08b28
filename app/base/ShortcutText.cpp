#include "app/base/ShortcutText.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Shortcut.h"

namespace quillmere {

KeyWord keyWords(Localization& localization)
{
    return [&localization](std::string_view english) {
        return localizedString(localization, english, {}).toStdString();
    };
}

std::string Shortcut::display() const
{
    return display(Localization::shared());
}

std::string Shortcut::display(Localization& localization) const
{
    return display(keyWords(localization));
}

QString chordText(const UserDefaults& defaults, ShortcutAction action, const QString& offText)
{
    return chordText(defaults, action, offText, Localization::shared());
}

QString chordText(const UserDefaults& defaults, ShortcutAction action, const QString& offText,
                  Localization& localization)
{
    const Shortcut::Stored stored = Shortcut::saved(defaults, shortcut_action::defaultsKey(action));
    if (!stored)
        return QString::fromStdString(shortcut_action::defaultShortcut(action).display(localization));
    if (!*stored)
        return offText;
    return QString::fromStdString((*stored)->display(localization));
}

QString chordText(desktop::ModifierFlags modifiers, int keyCode, std::string_view key)
{
    return chordText(modifiers, keyCode, key, Localization::shared());
}

QString chordText(desktop::ModifierFlags modifiers, int keyCode, std::string_view key, Localization& localization)
{
    return QString::fromStdString(Shortcut{keyCode, modifiers, std::string(key)}.display(localization));
}

} // namespace quillmere
