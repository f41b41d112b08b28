#pragma once

#include "core/capture/ScreenshotLine.h"
#include "core/support/Bitmap.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Text recognition (Tesseract, English and Simplified Chinese). Every call
// runs on a small low-priority pool of engines and blocks its caller until
// it is done: call it away from the interface thread.
namespace quillmere::TextRecognizer {

// Boxes are picture pixels, origin at the top left, y growing downwards;
// confidences run from 0 to 1.
// One recognised character (a symbol of the engine) and its box.
struct Symbol {
    std::string text;
    PixelRect box;
};

struct Word {
    std::string text;
    PixelRect box;
    float confidence = 0;
    std::vector<Symbol> symbols;
};

struct Line {
    std::string text;
    PixelRect box;
    float confidence = 0;
    std::vector<Word> words;
};

// A box in fractions of the picture's size, origin at the bottom left, y
// growing upwards.
struct NormalizedRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    friend bool operator==(const NormalizedRect&, const NormalizedRect&) = default;
};

// One recognised line with its best text, the way the interface layer asks
// about lines: its box, and the box of any run of its text.
struct Observation {
    std::string text;
    NormalizedRect box;

    // Where one character of `text` stands: bytes [start, end) and its box.
    struct Glyph {
        std::size_t start = 0;
        std::size_t end = 0;
        NormalizedRect box;
    };
    std::vector<Glyph> glyphs;

    // The union of the boxes of the characters in the UTF-8 byte range
    // [start, end); none when the range holds no recognised character (only
    // spaces, or outside the text).
    std::optional<NormalizedRect> boxOf(std::size_t start, std::size_t end) const;
};

// The observation of a line of a picture of that pixel size: boxes
// normalised, glyphs placed where the line's text has their characters.
Observation observation(const Line& line, int pictureWidth, int pictureHeight);

// `none` reads what is there without dictionaries (redaction must not turn a
// misspelt name into a word); it is an engine of its own.
enum class Correction { language, none };

// The picture's lines joined by line feeds; "" for a picture without text;
// nothing when recognition failed or cannot start.
std::optional<std::string> recognize(const Bitmap& picture);

// `languages` as Tesseract names them ("jpn+eng"); the usual ones when empty
// or when those cannot be read.
std::optional<std::vector<Line>> recognizeLines(const Bitmap& picture, Correction correction = Correction::language,
                                                const std::string& languages = {});

// The picture's lines as observations, in reading order; nothing when
// recognition failed or cannot start.
std::optional<std::vector<Observation>> observe(const Bitmap& picture, Correction correction);

// Starts an engine of that kind in the background, so that the next
// recognition does not wait for it; does nothing when one is idle and ready.
void warmUp(Correction correction);

// False when the engine cannot start (its language data is missing).
bool available();

} // namespace quillmere::TextRecognizer
