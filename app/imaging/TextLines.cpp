#include "app/imaging/TextLines.h"

#include "app/imaging/MarkText.h"
#include "app/imaging/TextObservations.h"
#include "core/capture/TextGraphemes.h"

#include <algorithm>
#include <cmath>

namespace quillmere::TextLines {

namespace {

constexpr double referencePixels = 20;

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

PixelRect toPixelRect(const Rect& rect)
{
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

struct Box {
    PixelRect rect;
    bool missing = false;
};

// Divides one box shared by a run of characters among them by their widths.
void splitShared(std::vector<Box>& boxes, const std::vector<std::string>& characters)
{
    static const MarkText measurer;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].missing)
            continue;
        const PixelRect first = boxes[i].rect;
        std::size_t end = i + 1;
        while (end < boxes.size() && !boxes[end].missing
               && std::abs(boxes[end].rect.minX() - first.minX()) < 0.5
               && std::abs(boxes[end].rect.maxX() - first.maxX()) < 0.5)
            ++end;
        if (end - i >= 2) {
            std::vector<double> widths;
            double total = 0;
            for (std::size_t k = i; k < end; ++k) {
                widths.push_back(std::max(measurer.size(characters[k], referencePixels, 0).width, 1.0));
                total += widths.back();
            }
            double x = first.minX();
            for (std::size_t k = i; k < end; ++k) {
                const double share = first.width * widths[k - i] / total;
                boxes[k].rect = {x, first.y, share, first.height};
                x += share;
            }
        }
        i = end - 1;
    }
}

// A missing box spans the gap between its neighbours, at the line's height.
void fillMissing(std::vector<Box>& boxes, const PixelRect& line)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i].missing)
            continue;
        const double left = i > 0 ? boxes[i - 1].rect.maxX() : line.minX();
        double right = line.maxX();
        for (std::size_t k = i + 1; k < boxes.size(); ++k)
            if (!boxes[k].missing) {
                right = boxes[k].rect.minX();
                break;
            }
        boxes[i].rect = {left, line.y, std::max(right - left, 0.0), line.height};
        boxes[i].missing = false;
    }
}

} // namespace

std::vector<PixelRect> characters(const TextRecognizer::Observation& observation, const PixelRect& line,
                                  double width, double height)
{
    const std::vector<std::string> characters = graphemeClusters(observation.text);
    std::vector<Box> boxes;
    std::size_t offset = 0;
    for (const std::string& character : characters) {
        const std::size_t start = offset;
        offset += character.size();
        if (isWhitespaceCharacter(character)) {
            boxes.push_back({{}, true});
            continue;
        }
        const auto box = observation.boxOf(start, offset);
        const PixelRect pixels = box ? toPixelRect(TextObservations::pixels(*box, width, height)) : PixelRect{};
        boxes.push_back({pixels, !box || pixels.width <= 0.5});
    }
    if (boxes.size() != characters.size())
        return {};
    if (characters.size() > 2)
        for (const Box& box : boxes)
            if (!box.missing && box.rect.width >= 0.9 * line.width)
                return {};
    splitShared(boxes, characters);
    fillMissing(boxes, line);
    std::vector<PixelRect> result;
    for (const Box& box : boxes) {
        if (!result.empty() && box.rect.midX() < result.back().midX() - 0.5)
            return {};
        result.push_back(box.rect);
    }
    return result;
}

std::vector<ScreenshotLine> lines(const std::vector<TextRecognizer::Observation>& observations, double width,
                                  double height)
{
    std::vector<ScreenshotLine> result;
    for (const auto& observation : observations) {
        if (isBlank(observation.text))
            continue;
        const PixelRect rect = toPixelRect(TextObservations::pixels(observation.box, width, height));
        result.push_back({observation.text, rect, characters(observation, rect, width, height)});
    }
    return result;
}

std::vector<ScreenshotLine> find(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const auto observations = TextObservations::of(picture, TextRecognizer::Correction::language);
    if (!observations)
        return {};
    return lines(*observations, picture.width(), picture.height());
}

} // namespace quillmere::TextLines
