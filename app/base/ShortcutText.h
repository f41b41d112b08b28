#pragma once

#include "app/base/ShortcutAction.h"
#include "core/support/ChordText.h"
#include "platform/desktop/VirtualKeys.h"

#include <QString>

#include <string_view>

namespace quillmere {

class Localization;
class UserDefaults;

// The interface language's words for key and modifier names.
KeyWord keyWords(Localization& localization);

// What a view shows for an action's hot key: the stored chord, the default
// one when nothing is stored, `offText` when the hot key was removed; in the
// given interface language (the shared one without).
QString chordText(const UserDefaults& defaults, ShortcutAction action, const QString& offText);
QString chordText(const UserDefaults& defaults, ShortcutAction action, const QString& offText,
                  Localization& localization);

// A fixed key of a view's own (a hint, a menu's key), written as chords are:
// chordText(modifier::command, keycode::deleteKey) is "Ctrl+Backspace".
QString chordText(desktop::ModifierFlags modifiers, int keyCode, std::string_view key = {});
QString chordText(desktop::ModifierFlags modifiers, int keyCode, std::string_view key, Localization& localization);

} // namespace quillmere
