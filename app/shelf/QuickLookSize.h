#pragma once

#include "core/history/ClipItem.h"

#include <QString>

#include <map>

namespace quillmere {

class ClipboardService;

// How tall the quick look's box must be to show a clip at a width, with a
// small cache of the answers. GUI thread only.
namespace QuickLookSize {

inline constexpr double padding = 18;
inline constexpr double fixedHeight = 240;
inline constexpr double minimumHeight = 140;
inline constexpr double codeLineHeight = 23;
inline constexpr int codeMostLines = 400;
inline constexpr double textPoints = 19;
inline constexpr double textLineSpacing = 5;
inline constexpr double richZoom = 1.35;
inline constexpr int measuredCharacters = 20'000;
inline constexpr int cacheEntries = 300;

// The box height for the clip, at most `maxHeight`.
double height(const ClipItem& item, ClipboardService& service, double width, double maxHeight);

// The uncapped height for an inner (content) width.
double measure(const ClipItem& item, ClipboardService& service, double inner);

// The key of a clip at a width: its id, the width's whole points and when
// the clip was made, so an id that comes back is measured afresh.
QString cacheKey(const ClipItem& item, double width);
// Entries held now (tests).
std::size_t cachedCount();
void clearCache();

} // namespace QuickLookSize
} // namespace quillmere
