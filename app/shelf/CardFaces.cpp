#include "app/shelf/CardFaces.h"

#include "app/kit/DecorativeEffects.h"
#include "app/shelf/ShelfText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillmere::faces {

namespace {

bool isBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\v' || u == '\f' || u == '\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

std::vector<QString> breakLines(const QString& text)
{
    std::vector<QString> pieces;
    QString current;
    for (QChar c : text) {
        if (isBreak(c)) {
            if (!current.isEmpty())
                pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        pieces.push_back(current);
    return pieces;
}

// User-perceived characters.
int characters(const QString& text)
{
    int count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isBlank(const QString& line)
{
    for (QChar c : line)
        if (!(c == '\t' || c.category() == QChar::Separator_Space))
            return false;
    return true;
}

} // namespace

Note note(const QString& text)
{
    const std::vector<QString> pieces = breakLines(text.trimmed());
    Note made;
    made.first = pieces.empty() ? text : pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i)
        made.body += (i > 1 ? "\n" : "") + pieces[i];
    made.large = characters(made.first) < 40 && made.body.isEmpty();
    return made;
}

void paintNote(QPainter& painter, const QRectF& rect, const QString& text)
{
    const Note laid = note(text);
    const QPaintDevice* device = painter.device();
    const QFont first = laid.large ? shelftext::font(18, shelftext::bold, device)
                                   : shelftext::font(14, shelftext::semibold, device);
    const double used = shelftext::paintLines(painter, rect, laid.first, first, Qt::white, laid.large ? 3 : 2);
    if (laid.body.isEmpty())
        return;
    const QRectF below(rect.left(), rect.top() + used + 4, rect.width(), std::max(0.0, rect.height() - used - 4));
    QColor dim(Qt::white);
    dim.setAlphaF(0.6f);
    shelftext::paintLines(painter, below, laid.body, shelftext::font(11.5, shelftext::regular, device), dim, 4);
}

int sharedIndent(const std::vector<QString>& lines)
{
    std::optional<int> smallest;
    for (const QString& line : lines) {
        if (isBlank(line))
            continue;
        int count = 0;
        while (count < line.size() && (line[count] == ' ' || line[count] == '\t'))
            ++count;
        smallest = std::min(smallest.value_or(count), count);
    }
    return smallest.value_or(0);
}

std::vector<QString> codeRows(const QString& text, int maxLines)
{
    std::vector<QString> lines;
    // Only the lines shown are cut out: a text of a million line breaks
    // holds a million lines.
    qsizetype start = 0;
    while (int(lines.size()) < maxLines) {
        const qsizetype end = text.indexOf(u'\n', start);
        lines.push_back(text.mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    const int indent = sharedIndent(lines);
    for (QString& line : lines)
        line = line.mid(std::min<int>(indent, int(line.size())));
    return lines;
}

QColor tokenColour(CodeTokens::Kind kind)
{
    switch (kind) {
    case CodeTokens::Kind::keyword: return QColor::fromRgbF(0.99f, 0.37f, 0.64f);
    case CodeTokens::Kind::string: return QColor::fromRgbF(0.99f, 0.55f, 0.40f);
    case CodeTokens::Kind::number: return QColor::fromRgbF(0.82f, 0.75f, 0.43f);
    case CodeTokens::Kind::comment: return QColor::fromRgbF(0.45f, 0.45f, 0.45f);
    case CodeTokens::Kind::punctuation: return QColor::fromRgbF(0.62f, 0.62f, 0.62f);
    default: return QColor::fromRgbF(0.90f, 0.90f, 0.90f);
    }
}

std::vector<Run> colored(const QString& line)
{
    std::vector<Run> runs;
    for (const CodeTokens::Token& token : CodeTokens::tokenize(line.toStdString()))
        runs.push_back({QString::fromStdString(token.text), tokenColour(token.kind)});
    return runs;
}

std::vector<Run> colored(const QString& line, int characters)
{
    std::vector<Run> runs;
    for (const CodeTokens::Token& token : CodeTokens::tokenize(line.toStdString(), std::size_t(std::max(0, characters))))
        runs.push_back({QString::fromStdString(token.text), tokenColour(token.kind)});
    return runs;
}

void paintCode(QPainter& painter, const QRectF& rect, const QString& text, int maxLines, double points)
{
    const QFont font = shelftext::mono(points, shelftext::regular, painter.device());
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font);
    // Every character is at least as wide as a space in this face (a tab
    // four times), so no more of a row can show.
    const int columns = int(std::ceil(rect.width() / std::max(1.0, metrics.horizontalAdvance(QLatin1Char(' '))))) + 1;
    double y = rect.top();
    for (const QString& row : codeRows(text, maxLines)) {
        if (y > rect.bottom())
            break;
        double x = rect.left();
        for (const Run& run : colored(row, columns)) {
            QString shown = run.text;
            shown.replace('\t', "    ");
            painter.setPen(run.colour);
            painter.drawText(QPointF(x, y + metrics.ascent()), shown);
            x += metrics.horizontalAdvance(shown);
            if (x > rect.right())
                break;
        }
        y += metrics.height() + 1.5;
    }
    painter.restore();
}

QString monogramLetter(const QString& text)
{
    if (text.isEmpty())
        return QString(QChar(0x2022));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const int end = finder.toNextBoundary();
    return text.left(end < 0 ? text.size() : end).toUpper();
}

std::pair<QColor, QColor> monogramColours(double hue)
{
    const double second = std::fmod(hue + 0.08, 1.0);
    return {QColor::fromHsvF(float(hue), 0.75f, 1.0f), QColor::fromHsvF(float(second), 0.85f, 0.6f)};
}

void paintMonogram(QPainter& painter, const QRectF& rect, const QString& text, double hue, double scale)
{
    painter.save();
    painter.translate(rect.center());
    painter.scale(scale, scale);
    const QRectF tile(-21, -21, 42, 42);
    QPainterPath shape;
    shape.addRoundedRect(tile, 11, 11);
    QColor glow = QColor::fromHsvF(float(hue), 0.8f, 0.9f);
    glow.setAlphaF(0.5f);
    effects::paintShadow(painter, shape, glow, 8, QPointF(0, 3));
    const auto [from, to] = monogramColours(hue);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, from);
    fill.setColorAt(1, to);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill);
    painter.setFont(shelftext::font(22, shelftext::black, painter.device()));
    painter.setPen(Qt::white);
    painter.drawText(tile, Qt::AlignCenter, monogramLetter(text));
    painter.restore();
}

QString filesTitle(const std::vector<std::filesystem::path>& urls)
{
    if (urls.size() == 1)
        return QString::fromStdString(urls.front().filename().string());
    return QStringLiteral("%1 files").arg(urls.size());
}

QString filesSubtitle(const std::vector<std::filesystem::path>& urls, const QString& home)
{
    if (urls.empty())
        return {};
    QString folder = QString::fromStdString(urls.front().parent_path().string());
    if (!home.isEmpty() && (folder == home || folder.startsWith(home + '/')))
        folder = '~' + folder.mid(home.size());
    return folder;
}

void paintFiles(QPainter& painter, const QRectF& rect, const std::vector<std::filesystem::path>& urls,
                const FileIcon& icon, const QString& home)
{
    const QRectF fan(rect.left(), rect.center().y() - 28, 60, 56);
    const int shown = int(std::min<std::size_t>(urls.size(), 3));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = shown - 1; i >= 0; --i) {
        const QIcon picture = icon(QString::fromStdString(urls[std::size_t(i)].string()));
        painter.save();
        painter.translate(fan.center() + QPointF(-7.0 * i, 2.0 * i));
        painter.rotate(-9.0 * i);
        const QRectF place(-24, -24, 48, 48);
        QPainterPath outline;
        outline.addRoundedRect(place.adjusted(6, 2, -6, -2), 4, 4);
        effects::paintShadow(painter, outline, QColor(0, 0, 0, 102), 3, QPointF(0, 2));
        picture.paint(&painter, place.toRect());
        painter.restore();
    }
    painter.restore();
    const QRectF captions(fan.right() + 10, rect.top(), std::max(0.0, rect.right() - fan.right() - 10), rect.height());
    const QFont title = shelftext::font(13, shelftext::bold, painter.device());
    const QFont small = shelftext::font(10, shelftext::regular, painter.device());
    const QString titleText = filesTitle(urls);
    const QString subtitle = filesSubtitle(urls, home);
    const double titleHeight = shelftext::linesHeight(titleText, title, captions.width(), 2);
    const double subtitleHeight = shelftext::linesHeight(subtitle, small, captions.width(), 2);
    const double top = captions.center().y() - (titleHeight + 3 + subtitleHeight) / 2;
    shelftext::paintLines(painter, QRectF(captions.left(), top, captions.width(), titleHeight), titleText, title,
                          Qt::white, 2);
    QColor dim(Qt::white);
    dim.setAlphaF(0.5f);
    shelftext::paintLines(painter, QRectF(captions.left(), top + titleHeight + 3, captions.width(), subtitleHeight),
                          subtitle, small, dim, 2, true);
}

std::vector<QRect> checkerSquares(QSize size)
{
    std::vector<QRect> squares;
    for (int y = 0; y < size.height(); y += 8)
        for (int x = 0; x < size.width(); x += 8)
            if ((x / 8 + y / 8) % 2 == 0)
                squares.emplace_back(x, y, 8, 8);
    return squares;
}

void paintCheckerboard(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, Qt::white);
    const QColor grey = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
    for (const QRect& square : checkerSquares(QSize(int(std::ceil(rect.width())), int(std::ceil(rect.height())))))
        painter.fillRect(QRectF(square).translated(rect.topLeft()), grey);
    painter.restore();
}

} // namespace quillmere::faces
