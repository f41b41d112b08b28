#include "platform/media/TesseractEngine.h"

#include "platform/media/DigitGroups.h"
#include "platform/media/GrayPicture.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>
#include <dlfcn.h>

namespace quillmere::media {

void useOneOpenMpThread()
{
    // Looked up, not linked: the runtime comes with Tesseract's own library.
    // Tesseract asks for its team sizes itself, so the team size alone is
    // not enough: with no active level allowed, every region runs alone.
    using SetInt = void (*)(int);
    if (const auto set = reinterpret_cast<SetInt>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
        set(1);
    if (const auto set = reinterpret_cast<SetInt>(::dlsym(RTLD_DEFAULT, "omp_set_max_active_levels")))
        set(0);
}

std::optional<int> openMpMaxThreads()
{
    using MaxThreads = int (*)();
    if (const auto get = reinterpret_cast<MaxThreads>(::dlsym(RTLD_DEFAULT, "omp_get_max_threads")))
        return get();
    return std::nullopt;
}

void releaseUnusedSharedData()
{
    tesseract::TessBaseAPI::ClearPersistentCache();
}

namespace {

// Fully automatic layout: screenshots mix columns, menus and text blocks.
constexpr auto pageSegmentation = tesseract::PSM_AUTO;

// What Tesseract itself assumes for a picture without one.
constexpr int sourceResolution = 70;

// Init-time switches: the engine's messages go nowhere, and for reading
// without correction the dictionaries stay unloaded.
const std::vector<std::string> correctedNames = {"debug_file"};
const std::vector<std::string> correctedValues = {"/dev/null"};
const std::vector<std::string> uncorrectedNames = {"debug_file", "load_system_dawg", "load_freq_dawg",
                                                   "load_punc_dawg", "load_number_dawg", "load_unambig_dawg",
                                                   "load_bigram_dawg"};
const std::vector<std::string> uncorrectedValues = {"/dev/null", "0", "0", "0", "0", "0", "0"};

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};
using OwnedText = std::unique_ptr<char, TextDeleter>;

PixelRect boxAt(const tesseract::ResultIterator& iterator, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!iterator.BoundingBox(level, &left, &top, &right, &bottom))
        return PixelRect::null();
    return PixelRect{double(left), double(top), double(right - left), double(bottom - top)};
}

float confidenceAt(const tesseract::ResultIterator& iterator, tesseract::PageIteratorLevel level)
{
    return std::clamp(iterator.Confidence(level) / 100.0f, 0.0f, 1.0f);
}

bool isBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Ideographs, kana and full-width forms: scripts written without spaces.
// Hangul is wide but spaced.
bool isUnspacedScript(UChar32 c)
{
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    if (width != U_EA_WIDE && width != U_EA_FULLWIDTH)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(c, &status) != USCRIPT_HANGUL;
}

UChar32 firstCodePoint(const std::string& text)
{
    if (text.empty())
        return U_SENTINEL;
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    return c;
}

UChar32 lastCodePoint(const std::string& text)
{
    if (text.empty())
        return U_SENTINEL;
    auto i = static_cast<int32_t>(text.size());
    UChar32 c = 0;
    U8_PREV(text.data(), 0, i, c);
    return c;
}

} // namespace

std::string joinWords(const std::vector<TextRecognizer::Word>& words)
{
    std::string text;
    for (const auto& word : words) {
        if (!text.empty()) {
            const UChar32 before = lastCodePoint(text);
            const UChar32 after = firstCodePoint(word.text);
            if (!(before >= 0 && after >= 0 && isUnspacedScript(before) && isUnspacedScript(after)))
                text += ' ';
        }
        text += word.text;
    }
    return text;
}

std::unique_ptr<TesseractEngine> TesseractEngine::start(TextRecognizer::Correction correction,
                                                        const std::string& dataPath, const std::string& languages)
{
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    const bool uncorrected = correction == TextRecognizer::Correction::none;
    const int status = api->Init(dataPath.empty() ? nullptr : dataPath.c_str(),
                                 languages.empty() ? recognitionLanguages : languages.c_str(),
                                 tesseract::OEM_LSTM_ONLY, nullptr, 0,
                                 uncorrected ? &uncorrectedNames : &correctedNames,
                                 uncorrected ? &uncorrectedValues : &correctedValues, false);
    if (status != 0)
        return nullptr;
    api->SetPageSegMode(pageSegmentation);
    // Chinese comes out one word per character otherwise; the lines are
    // rebuilt from words anyway.
    api->SetVariable("preserve_interword_spaces", "1");
    return std::unique_ptr<TesseractEngine>(new TesseractEngine(std::move(api)));
}

TesseractEngine::TesseractEngine(std::unique_ptr<tesseract::TessBaseAPI> api) : api_(std::move(api)) {}

TesseractEngine::~TesseractEngine()
{
    api_->End();
}

namespace {

// The mean confidence of the words read; -1 for none.
double meanConfidence(const std::optional<std::vector<TextRecognizer::Line>>& lines)
{
    double sum = 0;
    int words = 0;
    for (const auto& line : lines.value_or(std::vector<TextRecognizer::Line>{}))
        for (const auto& word : line.words) {
            sum += word.confidence;
            ++words;
        }
    return words ? sum / words : -1;
}

} // namespace

std::optional<std::vector<TextRecognizer::Line>> TesseractEngine::recognize(const Bitmap& picture)
{
    const GrayPicture gray = grayOverWhite(picture);
    if (gray.pixels.empty())
        return std::nullopt;
    auto lines = read(gray);
    // Faint letters read either way: the surer of the two readings wins.
    if (isFaint(gray)) {
        auto deeper = read(deepened(gray));
        if (meanConfidence(deeper) > meanConfidence(lines))
            return deeper;
    }
    return lines;
}

std::optional<std::vector<TextRecognizer::Line>> TesseractEngine::read(const GrayPicture& gray)
{
    api_->SetImage(gray.pixels.data(), gray.width, gray.height, 1, gray.width);
    // Screenshots carry no resolution; Tesseract guesses (and says so) otherwise.
    api_->SetSourceResolution(sourceResolution);
    const int status = api_->Recognize(nullptr);
    std::vector<TextRecognizer::Line> lines;
    if (status != 0) {
        api_->Clear();
        return std::nullopt;
    }
    std::unique_ptr<tesseract::ResultIterator> iterator(api_->GetIterator());
    if (iterator && !iterator->Empty(tesseract::RIL_SYMBOL)) {
        bool keepWord = false;
        do {
            const bool newLine = iterator->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || lines.empty();
            if (newLine) {
                lines.push_back(TextRecognizer::Line{{}, boxAt(*iterator, tesseract::RIL_TEXTLINE),
                                                     confidenceAt(*iterator, tesseract::RIL_TEXTLINE), {}});
            }
            if (newLine || iterator->IsAtBeginningOf(tesseract::RIL_WORD)) {
                OwnedText text(iterator->GetUTF8Text(tesseract::RIL_WORD));
                keepWord = text && !isBlank(text.get());
                if (keepWord)
                    lines.back().words.push_back(TextRecognizer::Word{text.get(), boxAt(*iterator, tesseract::RIL_WORD),
                                                                      confidenceAt(*iterator, tesseract::RIL_WORD), {}});
            }
            if (keepWord) {
                OwnedText symbol(iterator->GetUTF8Text(tesseract::RIL_SYMBOL));
                lines.back().words.back().symbols.push_back(
                    TextRecognizer::Symbol{symbol ? symbol.get() : "", boxAt(*iterator, tesseract::RIL_SYMBOL)});
            }
        } while (iterator->Next(tesseract::RIL_SYMBOL));
    }
    api_->Clear();
    std::erase_if(lines, [](const auto& line) { return line.words.empty(); });
    for (auto& line : lines) {
        std::vector<TextRecognizer::Word> words;
        for (auto& word : line.words)
            std::ranges::move(splitDigitGroups(std::move(word)), std::back_inserter(words));
        line.words = std::move(words);
        line.text = joinWords(line.words);
    }
    return lines;
}

} // namespace quillmere::media
