#pragma once

#include "core/history/ClipItem.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <optional>
#include <string>

namespace quillmere {

class AppIcons;
class Localization;

// The two lines of history rows, worked out once per row and kept while
// the row is painted again: the title cut to the row's width, and the
// meta line, whose relative time is written anew at most once a minute
// (every second while it still counts seconds). GUI thread only.
class RowTexts {
public:
    // Rows are written again after this long.
    static constexpr double refreshSeconds = 60;
    static constexpr double secondsRefresh = 1;

    RowTexts(AppIcons& icons, Localization& localization) : icons_(icons), localization_(localization) {}

    struct Lines {
        QString title;
        QString meta;
    };
    // Each cut to `width` pixels in its font.
    const Lines& lines(const ClipItem& item, double now, int width, const QFont& titleFont, const QFont& metaFont);

private:
    struct Entry {
        double created = 0;
        double used = 0;
        std::optional<std::string> app;
        // A picture's title shows its recognised text, which comes later.
        std::optional<std::string> recognised;
        std::string language;
        int width = -1;
        double metaWritten = 0;
        double metaLifetime = 0;
        QString title;
        QString meta;
        Lines shown;
    };

    AppIcons& icons_;
    Localization& localization_;
    QFont titleFont_;
    QFont metaFont_;
    QHash<qint64, Entry> entries_;
};

} // namespace quillmere
