#include "app/clipboard/RowTexts.h"

#include "app/base/Localization.h"
#include "app/clipboard/ClipTitle.h"

#include <QFontMetrics>

#include <cmath>

namespace quillmere {

namespace {

// Rows held at most; the history view lists 300.
constexpr qsizetype kMaxEntries = 2000;
// More than a row ever shows: what lies beyond is cut off anyway, and
// laying out a title of 100,000 characters to cut it costs a frame.
constexpr qsizetype kTitleCharacters = 1000;

// A title of line breaks only stays visible as blanks on one line.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    return text;
}

QString shortened(QString text)
{
    if (text.size() <= kTitleCharacters)
        return text;
    qsizetype cut = kTitleCharacters;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut);
}

} // namespace

const RowTexts::Lines& RowTexts::lines(const ClipItem& item, double now, int width, const QFont& titleFont,
                                       const QFont& metaFont)
{
    if (titleFont != titleFont_ || metaFont != metaFont_ || entries_.size() > kMaxEntries) {
        entries_.clear();
        titleFont_ = titleFont;
        metaFont_ = metaFont;
    }
    const std::string language = localization_.currentLanguage();
    auto found = entries_.find(item.id);
    // An id can come back for a new clip after the old one was deleted.
    if (found == entries_.end() || found->created != item.created || found->language != language
        || found->recognised != item.ocrText) {
        Entry made;
        made.created = item.created;
        made.language = language;
        made.recognised = item.ocrText;
        made.title = oneLine(shortened(clipTitle(item)));
        found = entries_.insert(item.id, std::move(made));
    }
    Entry& entry = *found;
    const bool metaStale = entry.width < 0 || entry.used != item.used || entry.app != item.app
                           || std::fabs(now - entry.metaWritten) >= entry.metaLifetime;
    if (metaStale) {
        entry.used = item.used;
        entry.app = item.app;
        entry.metaWritten = now;
        entry.metaLifetime = std::fabs(now - item.used) < refreshSeconds ? secondsRefresh : refreshSeconds;
        entry.meta = clipSubtitle(item, icons_, localization_, now);
    }
    if (metaStale || entry.width != width) {
        entry.width = width;
        entry.shown.title = QFontMetrics(titleFont_).elidedText(entry.title, Qt::ElideRight, width);
        entry.shown.meta = QFontMetrics(metaFont_).elidedText(entry.meta, Qt::ElideRight, width);
    }
    return entry.shown;
}

} // namespace quillmere
