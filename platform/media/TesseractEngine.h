#pragma once

#include "platform/media/GrayPicture.h"
#include "platform/media/TextRecognizer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace quillmere::media {

// Tesseract spreads each recognition over OpenMP threads that spin while
// they wait (tens of times slower on a busy machine, and our pool already
// runs recognitions side by side): the calling thread's parallel regions get
// one thread. Nothing happens when the OpenMP runtime is not loaded.
void useOneOpenMpThread();
// The calling thread's OpenMP team size; none without the runtime.
std::optional<int> openMpMaxThreads();

// The languages every engine reads.
inline constexpr const char* recognitionLanguages = "eng+chi_sim";

// One Tesseract engine: a few hundred milliseconds to start and about 150 MB
// while it lives, so each worker thread keeps its own. Not thread-safe.
class TesseractEngine {
public:
    // Nothing when Tesseract cannot start, for instance because the language
    // data is missing. An empty `dataPath` means the system's (or the folder
    // TESSDATA_PREFIX names).
    // `languages` as Tesseract names them ("jpn+eng"); empty reads the
    // languages every engine reads.
    static std::unique_ptr<TesseractEngine> start(TextRecognizer::Correction correction,
                                                  const std::string& dataPath = {}, const std::string& languages = {});
    ~TesseractEngine();
    TesseractEngine(const TesseractEngine&) = delete;
    TesseractEngine& operator=(const TesseractEngine&) = delete;

    std::optional<std::vector<TextRecognizer::Line>> recognize(const Bitmap& picture);

private:
    std::optional<std::vector<TextRecognizer::Line>> read(const GrayPicture& gray);

    explicit TesseractEngine(std::unique_ptr<tesseract::TessBaseAPI> api);
    std::unique_ptr<tesseract::TessBaseAPI> api_;
};

// Frees the dictionaries engines share once no engine uses them any more;
// the next engine loads them again.
void releaseUnusedSharedData();

// A line's text from its words: one space between words, none between two
// ideographs or kana, which are written without spaces.
std::string joinWords(const std::vector<TextRecognizer::Word>& words);

} // namespace quillmere::media
