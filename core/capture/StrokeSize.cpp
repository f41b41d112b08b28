#include "core/capture/StrokeSize.h"

#include <array>

namespace quillmere::StrokeSizes {

namespace {

struct Row {
    std::string_view raw;
    double points;
    int textPoints;
};

constexpr std::array<Row, 3> kRows = {{{"small", 2, 14}, {"medium", 4, 18}, {"large", 8, 26}}};

} // namespace

const std::vector<StrokeSize>& allCases()
{
    static const std::vector<StrokeSize> all = {StrokeSize::small, StrokeSize::medium, StrokeSize::large};
    return all;
}

std::string_view rawValue(StrokeSize size) { return kRows[static_cast<std::size_t>(size)].raw; }
double strokePoints(StrokeSize size) { return kRows[static_cast<std::size_t>(size)].points; }
int defaultTextPoints(StrokeSize size) { return kRows[static_cast<std::size_t>(size)].textPoints; }

std::optional<StrokeSize> fromRawValue(std::string_view raw)
{
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].raw == raw)
            return static_cast<StrokeSize>(i);
    }
    return std::nullopt;
}

} // namespace quillmere::StrokeSizes
