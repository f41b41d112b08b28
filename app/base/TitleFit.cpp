#include "app/base/TitleFit.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <vector>

namespace quillmere {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Where each user-perceived character ends, so a cut never splits one.
std::vector<qsizetype> characterEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toStart();
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.push_back(at);
    return ends;
}

} // namespace

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString fitTitle(const QString& text, double width, const QFont& font)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const std::vector<qsizetype> ends = characterEnds(text);
    const auto prefix = [&](std::size_t count) { return count == 0 ? QString() : text.left(ends[count - 1]); };
    std::size_t low = 0;
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t mid = (low + high + 1) / 2;
        if (width >= metrics.horizontalAdvance(prefix(mid) + kEllipsis))
            low = mid;
        else
            high = mid - 1;
    }
    return trimmedOfSpacesAndTabs(prefix(low)) + kEllipsis;
}

} // namespace quillmere
