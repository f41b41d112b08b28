#pragma once

#include "core/capture/StepSequence.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace quillmere::StepExport {

// The tall picture stops here; beyond it the export fails as too large.
inline constexpr std::int64_t pixelLimit = 48'000'000;

// What one export did: the folder or file it wrote, or why it failed.
struct Outcome {
    std::optional<std::filesystem::path> written;
    std::optional<StepSequence::Failure::Kind> failure;
    std::optional<std::error_code> fileError;
    // Another failure, already as text.
    std::string other;
};

// Writes the Markdown folder into `location`, or the tall picture to the
// file `location`, replacing one that is there. Any thread; never throws.
Outcome write(const StepSequence& steps, bool markdown, const std::filesystem::path& location,
              bool simplifiedChinese);

// The reason as the failure alert shows it, in the current language.
QString reason(const Outcome& outcome);

} // namespace quillmere::StepExport
