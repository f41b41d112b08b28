#pragma once

#include <QImage>

#include <optional>

namespace quillmere::SelfTest {

// The sample link the QR page carries and the suites look for.
inline constexpr const char* sampleLink = "https://example.com/quillmere";
// The link without its scheme, as one searches the history for it.
inline constexpr const char* sampleLinkSearch = "example.com/quillmere";

// A white 600 × 500 page with the sample link's QR code (12 pixels a
// module) whose lower-left corner stands at (150, 100) from the bottom-left;
// none when it cannot be made.
std::optional<QImage> qrPage();

} // namespace quillmere::SelfTest
