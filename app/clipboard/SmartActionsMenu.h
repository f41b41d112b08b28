#pragma once

#include "core/history/ClipItem.h"

#include <QString>

#include <string_view>

class QMenu;

namespace quillmere {

class ClipboardService;
class Localization;

// The quick actions found in a clip, as entries of its context menu: copy a
// colour or a code, open a link, write an e-mail, call a number, look an
// address up on a map, show the clip's files. Built afresh each time a
// menu opens.
namespace SmartActionsMenu {

// Titles quote at most this many characters of a text.
inline constexpr int titleCharacters = 40;

// Adds the entries to the menu; none when nothing was found. Returns how
// many were added (the colour submenu counts once).
int addEntries(QMenu& menu, const ClipItem& item, ClipboardService& service, Localization& localization);

// The text cut to its first titleCharacters characters (as a reader counts
// them) and "…"; shorter texts whole.
QString shortened(std::string_view text);

} // namespace SmartActionsMenu

} // namespace quillmere
