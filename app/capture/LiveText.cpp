#include "app/capture/LiveText.h"

#include "app/watermark/BitmapImage.h"
#include "platform/media/TextRecognizer.h"

#include <algorithm>

namespace quillmere {

std::optional<LiveText> LiveText::analyse(const QImage& picture)
{
    const Bitmap bitmap = toBitmap(picture);
    if (bitmap.empty())
        return std::nullopt;
    const auto recognised = TextRecognizer::recognizeLines(bitmap);
    if (!recognised)
        return std::nullopt;
    LiveText text;
    for (const TextRecognizer::Line& line : *recognised) {
        const int index = int(text.lines.size());
        text.lines.push_back(line.text);
        for (const TextRecognizer::Word& word : line.words)
            if (!word.text.empty() && !word.box.isEmpty())
                text.words.push_back({word.text, word.box, index});
    }
    return text;
}

std::string LiveText::transcript() const
{
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}

std::optional<std::size_t> LiveText::wordAt(double x, double y) const
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const PixelRect& box = words[i].box;
        if (x >= box.minX() && x <= box.maxX() && y >= box.minY() && y <= box.maxY())
            return i;
    }
    return std::nullopt;
}

std::vector<std::size_t> LiveText::span(std::size_t from, std::size_t to) const
{
    if (from > to)
        std::swap(from, to);
    std::vector<std::size_t> chosen;
    for (std::size_t i = from; i <= to && i < words.size(); ++i)
        chosen.push_back(i);
    return chosen;
}

std::string LiveText::text(const std::vector<std::size_t>& chosen) const
{
    std::string joined;
    std::optional<int> line;
    for (std::size_t index : chosen) {
        if (index >= words.size())
            continue;
        const Word& word = words[index];
        if (line)
            joined += *line == word.line ? ' ' : '\n';
        joined += word.text;
        line = word.line;
    }
    return joined;
}

} // namespace quillmere
