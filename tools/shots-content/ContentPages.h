#pragma once

#include "ContentTexts.h"

#include <QImage>

// The five sample pages of one language. Every pixel follows from the texts
// and the installed fonts, so two runs give the same files.
namespace shotscontent {

// 2000 × 1200: tiles, a chart inside (52, 404, 1150 × 432) and a side list.
QImage dashboard(const ContentTexts& texts);
// 1600 × 1000: an account page with four private details.
QImage document(const ContentTexts& texts);
// 1280 × (940 + 360 × 10): a long article.
QImage longPage(const ContentTexts& texts);
// 1800 × 1040: a board of cards.
QImage workPage(const ContentTexts& texts);
// 1100 × 340: the caption in large type on a note.
QImage notes(const ContentTexts& texts);

} // namespace shotscontent
