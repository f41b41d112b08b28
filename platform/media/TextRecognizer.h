#pragma once

#include "core/capture/ScreenshotLine.h"
#include "core/support/Bitmap.h"

#include <optional>
#include <string>
#include <vector>

// Text recognition (Tesseract, English and Simplified Chinese). Every call
// runs on a small low-priority pool of engines and blocks its caller until
// it is done: call it away from the interface thread.
namespace quillmere::TextRecognizer {

// Boxes are picture pixels, origin at the top left, y growing downwards;
// confidences run from 0 to 1.
struct Word {
    std::string text;
    PixelRect box;
    float confidence = 0;
};

struct Line {
    std::string text;
    PixelRect box;
    float confidence = 0;
    std::vector<Word> words;
};

// `none` reads what is there without dictionaries (redaction must not turn a
// misspelt name into a word); it is an engine of its own.
enum class Correction { language, none };

// The picture's lines joined by line feeds; "" for a picture without text;
// nothing when recognition failed or cannot start.
std::optional<std::string> recognize(const Bitmap& picture);

std::optional<std::vector<Line>> recognizeLines(const Bitmap& picture, Correction correction = Correction::language);

// False when the engine cannot start (its language data is missing).
bool available();

} // namespace quillmere::TextRecognizer
