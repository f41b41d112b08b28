#include "app/capture/LiveText.h"

#include "app/kit/BitmapImage.h"
#include "platform/media/TextRecognizer.h"

#include <algorithm>

namespace quillmere {

std::string LiveText::languagesFor(std::string_view interfaceLanguage)
{
    if (interfaceLanguage == "en")
        return "eng";
    if (interfaceLanguage == "zh-Hans")
        return "chi_sim+eng";
    if (interfaceLanguage == "ja")
        return "jpn+eng";
    if (interfaceLanguage == "de")
        return "deu+eng";
    return {};
}

std::optional<LiveText> LiveText::analyse(const QImage& picture, const std::string& languages)
{
    const Bitmap bitmap = toBitmap(picture);
    if (bitmap.empty())
        return std::nullopt;
    const auto recognised = TextRecognizer::recognizeLines(bitmap, TextRecognizer::Correction::language, languages);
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

namespace {

std::string withoutSpaces(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ')
            kept += c;
    return kept;
}

} // namespace

std::vector<std::size_t> LiveText::find(std::string_view phrase) const
{
    // Each word's bytes in the words run together, spaces left out.
    std::string joined;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (const Word& word : words) {
        const std::string bare = withoutSpaces(word.text);
        ranges.emplace_back(joined.size(), joined.size() + bare.size());
        joined += bare;
    }
    const std::string wanted = withoutSpaces(phrase);
    const std::size_t at = wanted.empty() ? std::string::npos : joined.find(wanted);
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (at == std::string::npos || (ranges[i].second > at && ranges[i].first < at + wanted.size()))
            chosen.push_back(i);
    return chosen;
}

} // namespace quillmere
