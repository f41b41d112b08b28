#include "core/capture/ScreenshotTable.h"

#include "core/capture/SingleLine.h"
#include "core/capture/TextGraphemes.h"
#include "core/support/IcuRegex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere::ScreenshotTable {
namespace {

constexpr double kCellGap = 0.85;
constexpr double kRowTolerance = 0.55;

ScreenshotLine cellOf(const std::vector<std::string>& characters, const std::vector<PixelRect>& boxes,
                      std::size_t first, std::size_t last)
{
    ScreenshotLine cell;
    cell.rect = PixelRect::null();
    for (std::size_t i = first; i <= last; ++i) {
        cell.text += characters[i];
        cell.rect = cell.rect.united(boxes[i]);
    }
    return cell;
}

// The line split into cells where the gap between two characters is wider
// than most of the line's height.
std::vector<ScreenshotLine> cells(const ScreenshotLine& line)
{
    const std::vector<std::string> characters = graphemeClusters(line.text);
    if (line.chars.empty() || line.chars.size() != characters.size())
        return {line};

    std::vector<ScreenshotLine> out;
    const double limit = kCellGap * std::abs(line.rect.height);
    std::size_t start = 0;
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (isWhitespaceCharacter(characters[i]))
            continue;
        // The first cell starts at the line's first character, leading
        // white space included, so its box spans from the line's start.
        if (previous) {
            const double gap = line.chars[i].minX() - line.chars[*previous].maxX();
            if (gap > limit) {
                out.push_back(cellOf(characters, line.chars, start, *previous));
                start = i;
            }
        }
        previous = i;
    }
    if (out.empty() || !previous)
        return {line};
    out.push_back(cellOf(characters, line.chars, start, *previous));
    return out;
}

double height(const PixelRect& r) { return r.maxY() - r.minY(); }

double columnDistance(const PixelRect& cell, const PixelRect& reference)
{
    return std::min({std::abs(cell.minX() - reference.minX()), std::abs(cell.midX() - reference.midX()),
                     std::abs(cell.maxX() - reference.maxX())});
}

const IcuRegex& negativeNumber()
{
    static const IcuRegex regex(u"[（(−－-]\\s*([0-9]+(?:,[0-9]{3})*(?:\\.[0-9]+)?%?)\\s*[）)]?");
    return regex;
}

const IcuRegex& signedNumber()
{
    static const IcuRegex regex(u"[+-][0-9.,]+%?");
    return regex;
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return text.starts_with(p); });
}

bool endsWithAny(std::string_view text, std::initializer_list<std::string_view> suffixes)
{
    return std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view s) { return text.ends_with(s); });
}

} // namespace

std::string field(std::string_view raw)
{
    const std::string text = singleLine(raw, true);
    const Utf16Text units(text);

    const auto negative = negativeNumber().matcher(units.string());
    UErrorCode status = U_ZERO_ERROR;
    if (negative->matches(status) && U_SUCCESS(status)) {
        const bool opens = startsWithAny(text, {"(", "（"});
        const bool closes = endsWithAny(text, {")", "）"});
        if (opens == closes) {
            std::string number = units.utf8(negative->start(1, status), negative->end(1, status));
            std::erase(number, ',');
            return "-" + number;
        }
    }

    status = U_ZERO_ERROR;
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos) {
        const auto plain = signedNumber().matcher(units.string());
        if (!(plain->matches(status) && U_SUCCESS(status)))
            return "'" + text;
    }
    return text;
}

std::optional<std::string> tsv(const std::vector<ScreenshotLine>& lines)
{
    std::vector<ScreenshotLine> all;
    for (const auto& line : lines)
        for (auto& cell : cells(line))
            if (!cell.rect.isEmpty())
                all.push_back(std::move(cell));
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.rect.midY() < b.rect.midY(); });

    std::vector<std::vector<ScreenshotLine>> rows;
    for (auto& cell : all) {
        if (!rows.empty()) {
            const PixelRect& first = rows.back().front().rect;
            if (std::abs(cell.rect.midY() - first.midY()) < kRowTolerance * std::min(height(cell.rect), height(first))) {
                rows.back().push_back(std::move(cell));
                continue;
            }
        }
        rows.push_back({std::move(cell)});
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const auto& a, const auto& b) { return a.rect.minX() < b.rect.minX(); });

    const std::vector<ScreenshotLine>* reference = nullptr;
    for (const auto& row : rows)
        if (!reference || row.size() > reference->size())
            reference = &row;
    if (!reference || reference->size() < 2)
        return std::nullopt;
    const std::size_t columns = reference->size();

    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        std::vector<std::string> fields(columns);
        std::size_t next = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const std::size_t last = columns - row.size() + k;
            std::size_t chosen = next;
            if (next != last) {
                double best = std::numeric_limits<double>::infinity();
                for (std::size_t c = next; c <= last; ++c) {
                    const double d = columnDistance(row[k].rect, (*reference)[c].rect);
                    if (d < best) {
                        best = d;
                        chosen = c;
                    }
                }
            }
            fields[chosen] = field(row[k].text);
            next = chosen + 1;
        }
        if (r > 0)
            out += '\n';
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0)
                out += '\t';
            out += fields[c];
        }
    }
    return out;
}

} // namespace quillmere::ScreenshotTable
