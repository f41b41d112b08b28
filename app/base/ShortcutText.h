#pragma once

#include "app/base/ShortcutAction.h"

#include <QString>

namespace quillmere {

class UserDefaults;

// What a settings row shows for an action's hot key: the stored chord, the
// default one when nothing is stored, `offText` when the hot key was removed.
QString chordText(const UserDefaults& defaults, ShortcutAction action, const QString& offText);

} // namespace quillmere
