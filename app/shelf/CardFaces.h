#pragma once

#include "core/history/CodeTokens.h"

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QRectF>
#include <QString>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

// The faces the shelf's cards and quick look show by a clip's look: a note,
// coloured code, a letter tile, fanned file icons and a checkerboard. Each
// is a pure layout step and a painter over a rectangle.
namespace quillmere::faces {

// A note's bold first line and dimmer body.
struct Note {
    QString first;
    QString body;
    bool large = false; // a short first line alone
    bool operator==(const Note&) const = default;
};
Note note(const QString& text);
void paintNote(QPainter& painter, const QRectF& rect, const QString& text);

// Leading spaces and tabs shared by all lines that are not blank.
int sharedIndent(const std::vector<QString>& lines);
// The first `maxLines` lines, the shared indentation removed.
std::vector<QString> codeRows(const QString& text, int maxLines);
QColor tokenColour(CodeTokens::Kind kind);
struct Run {
    QString text;
    QColor colour;
    bool operator==(const Run&) const = default;
};
std::vector<Run> colored(const QString& line);
// The runs of the line's first `characters` characters only.
std::vector<Run> colored(const QString& line, int characters);
// Rows 1.5 apart in the monospaced face at `points`.
void paintCode(QPainter& painter, const QRectF& rect, const QString& text, int maxLines, double points);

QString monogramLetter(const QString& text);
// The tile's gradient ends: (hue, 0.75, 1) to (hue + 0.08 wrapped, 0.85, 0.6).
std::pair<QColor, QColor> monogramColours(double hue);
// A 42 × 42 tile centred in `rect`, scaled by `scale` about its centre.
void paintMonogram(QPainter& painter, const QRectF& rect, const QString& text, double hue, double scale = 1);

QString filesTitle(const std::vector<std::filesystem::path>& urls);
// The first file's folder with a leading home folder written "~".
QString filesSubtitle(const std::vector<std::filesystem::path>& urls, const QString& home);
using FileIcon = std::function<QIcon(const QString& path)>;
void paintFiles(QPainter& painter, const QRectF& rect, const std::vector<std::filesystem::path>& urls,
                const FileIcon& icon, const QString& home);

// The grey squares of an 8-point checkerboard over that size.
std::vector<QRect> checkerSquares(QSize size);
void paintCheckerboard(QPainter& painter, const QRectF& rect);

} // namespace quillmere::faces
