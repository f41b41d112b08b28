#pragma once

#include <QFont>
#include <QString>

namespace quillmere {

// The text unchanged when it fits the width in the font; else its longest
// start of whole characters that fits with "…" after it, trimmed of spaces
// and tabs before the "…"; "…" alone when nothing more fits.
QString fitTitle(const QString& text, double width, const QFont& font);

// The text without spaces (every Unicode space separator) and tabs at
// either end; line breaks stay.
QString trimmedOfSpacesAndTabs(const QString& text);

} // namespace quillmere
