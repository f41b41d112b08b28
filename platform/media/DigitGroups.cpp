#include "platform/media/DigitGroups.h"

#include <algorithm>

namespace quillmere::media {

namespace {

using TextRecognizer::Symbol;
using TextRecognizer::Word;

// A gap is a space when it is this much wider than the word's middle gap
// between digits ...
constexpr double widerThanUsual = 1.8;
// ... and this share of the digits' height: a space is about 0.45 of it in
// common faces, the room around a narrow digit below 0.3.
constexpr double shareOfHeight = 0.35;

bool isDigit(const Symbol& symbol)
{
    return symbol.text.size() == 1 && symbol.text[0] >= '0' && symbol.text[0] <= '9';
}

double gapBetween(const Symbol& left, const Symbol& right)
{
    return right.box.x - (left.box.x + left.box.width);
}

Word wordOf(std::vector<Symbol> symbols, float confidence)
{
    Word word{{}, symbols.front().box, confidence, {}};
    double right = word.box.x + word.box.width;
    double bottom = word.box.y + word.box.height;
    for (const Symbol& symbol : symbols) {
        word.text += symbol.text;
        word.box.x = std::min(word.box.x, symbol.box.x);
        word.box.y = std::min(word.box.y, symbol.box.y);
        right = std::max(right, symbol.box.x + symbol.box.width);
        bottom = std::max(bottom, symbol.box.y + symbol.box.height);
    }
    word.box.width = right - word.box.x;
    word.box.height = bottom - word.box.y;
    word.symbols = std::move(symbols);
    return word;
}

} // namespace

std::vector<Word> splitDigitGroups(Word word)
{
    const std::vector<Symbol>& symbols = word.symbols;
    std::vector<double> gaps;
    double height = 0;
    for (std::size_t i = 0; i + 1 < symbols.size(); ++i)
        if (isDigit(symbols[i]) && isDigit(symbols[i + 1]) && !symbols[i].box.isEmpty() && !symbols[i + 1].box.isEmpty()) {
            gaps.push_back(gapBetween(symbols[i], symbols[i + 1]));
            height = std::max({height, symbols[i].box.height, symbols[i + 1].box.height});
        }
    // Too few digits to tell a group's gaps from the gaps between groups.
    if (gaps.size() < 3)
        return {std::move(word)};
    std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
    const double usual = std::max(gaps[gaps.size() / 2], 1.0);
    const double space = std::max(widerThanUsual * usual, shareOfHeight * height);

    std::vector<Word> parts;
    std::vector<Symbol> current;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        current.push_back(symbols[i]);
        const bool last = i + 1 == symbols.size();
        if (!last && isDigit(symbols[i]) && isDigit(symbols[i + 1]) && gapBetween(symbols[i], symbols[i + 1]) > space) {
            parts.push_back(wordOf(std::move(current), word.confidence));
            current.clear();
        }
    }
    if (parts.empty())
        return {std::move(word)};
    parts.push_back(wordOf(std::move(current), word.confidence));
    return parts;
}

} // namespace quillmere::media
