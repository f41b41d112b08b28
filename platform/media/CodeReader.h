#pragma once

#include "core/capture/ScreenshotLine.h"
#include "core/support/Bitmap.h"

#include <optional>
#include <string>
#include <vector>

// QR codes and bar codes (ZXing-cpp). Synchronous and stateless: call it
// away from the interface thread, from any number of threads.
namespace quillmere::CodeReader {

struct Code {
    std::string text;
    PixelRect box; // picture pixels, origin at the top left, y growing downwards

    // The text when it is an http or https address with a host.
    std::optional<std::string> url() const;

    friend bool operator==(const Code& a, const Code& b) { return a.text == b.text; }
};

// The codes' texts in reading order (top edge, then left edge), each text
// once; codes without a text payload are left out.
std::vector<Code> read(const Bitmap& picture);

// Reads a generated QR code back: true when the reader works.
bool warmUp();

} // namespace quillmere::CodeReader
