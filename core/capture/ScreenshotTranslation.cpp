#include "core/capture/ScreenshotTranslation.h"

#include "core/capture/SingleLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillmere::ScreenshotTranslation {
namespace {

// A decimal integer: an optional sign, then ASCII digits only.
std::optional<long long> decimalInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    else if (text.size() > 1 && text.front() == '-' && text[1] == '+')
        return std::nullopt;
    if (text.empty() || text == "-")
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::map<int, std::string> replacements(const std::vector<ScreenshotLine>& lines,
                                        const std::vector<Response>& responses)
{
    std::map<int, std::string> out;
    for (const auto& [identifier, translated] : responses) {
        if (!identifier || identifier->empty())
            continue;
        const auto index = decimalInteger(*identifier);
        if (!index || *index < 0 || *index >= static_cast<long long>(lines.size()))
            continue;
        std::string cleaned = singleLine(translated, false);
        if (cleaned.empty() || cleaned == lines[static_cast<std::size_t>(*index)].text)
            continue;
        out[static_cast<int>(*index)] = std::move(cleaned);
    }
    return out;
}

double fontSize(const PixelRect& box, const PixelSize& measured, double size)
{
    const double boxWidth = box.maxX() - box.minX();
    const double boxHeight = box.maxY() - box.minY();
    return size * std::min(boxHeight / std::max(measured.height, 1.0), boxWidth / std::max(measured.width, 1.0));
}

} // namespace quillmere::ScreenshotTranslation
