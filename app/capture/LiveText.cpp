#include "app/capture/LiveText.h"

#include "app/kit/BitmapImage.h"
#include "core/support/DataDetector.h"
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
    text.findData();
    return text;
}

void LiveText::findData()
{
    // The words as the reader wrote them: spaces within a line, line feeds
    // between lines, each word's bytes noted.
    std::string joined;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            joined += words[i].line == words[i - 1].line ? ' ' : '\n';
        ranges.emplace_back(joined.size(), joined.size() + words[i].text.size());
        joined += words[i].text;
    }
    data.clear();
    for (const detect::Match& match : detect::matches(joined, "US", {.dates = true})) {
        Data found;
        switch (match.kind) {
        case detect::Kind::link:
            found.kind = match.value.starts_with("mailto:") ? Data::Kind::mail : Data::Kind::link;
            break;
        case detect::Kind::phoneNumber: found.kind = Data::Kind::phoneNumber; break;
        case detect::Kind::address: found.kind = Data::Kind::address; break;
        case detect::Kind::date: found.kind = Data::Kind::date; break;
        }
        found.value = match.value;
        for (std::size_t i = 0; i < ranges.size(); ++i)
            if (ranges[i].second > match.offset && ranges[i].first < match.offset + match.length)
                found.words.push_back(i);
        if (!found.words.empty())
            data.push_back(std::move(found));
    }
}

std::optional<std::size_t> LiveText::dataOf(std::size_t word) const
{
    for (std::size_t i = 0; i < data.size(); ++i)
        if (std::ranges::find(data[i].words, word) != data[i].words.end())
            return i;
    return std::nullopt;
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
