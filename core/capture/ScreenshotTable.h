#pragma once

#include "core/capture/ScreenshotLine.h"

#include <optional>
#include <string>
#include <vector>

// Recognised lines of a picture of a table, as tab-separated text that
// pastes into a spreadsheet one value per cell.
namespace quillmere::ScreenshotTable {

// Nothing when the lines do not form at least two columns.
std::optional<std::string> tsv(const std::vector<ScreenshotLine>& lines);

// One cell's text made safe for a spreadsheet: on one line, accounting
// negatives as plain negatives, formulas shown as text.
std::string field(std::string_view text);

} // namespace quillmere::ScreenshotTable
