#include "platform/media/TextRecognizer.h"

#include "platform/foundation/Log.h"
#include "platform/media/TesseractEngine.h"
#include "platform/media/WorkerPool.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include <malloc.h>

namespace quillmere::TextRecognizer {

namespace {

constexpr logging::Logger recognitionLog("app.quillmere", "recognition");

using Engines = std::map<std::pair<Correction, std::string>, std::unique_ptr<media::TesseractEngine>>;

// This worker thread's engines; they end with the thread at the latest.
Engines& threadEngines()
{
    thread_local Engines engines;
    return engines;
}

// An engine holds about 150 MB. A worker quiet for this long gives its
// engines back, and the allocator returns the pages to the system, so the
// app rests small between bursts of copies; the next recognition pays one
// engine start again.
constexpr auto engineQuietTime = std::chrono::seconds(30);

void releaseThreadEngines()
{
    threadEngines().clear();
    media::releaseUnusedSharedData();
    ::malloc_trim(0);
}

media::WorkerPool& pool()
{
    // Never destroyed: see `stopAtExit`.
    static auto* workers = new media::WorkerPool(2, engineQuietTime, releaseThreadEngines);
    return *workers;
}

// Tesseract's shared dictionary cache is a static made by the first engine,
// so it is destroyed before anything made earlier, the pool included, and
// statics made during a recognition go even sooner. The engines must end
// first, after any recognition still running: a Qt program stops the pool
// as its application object goes, while everything is alive; others with an
// exit handler registered once an engine exists. After that a late job runs
// on its caller's thread and must not start an engine there, whose
// thread-exit destructor would outlive the cache.
std::atomic<bool> exiting = false;

void stopEngines()
{
    exiting = true;
    pool().shutDown();
}

void stopWithTheApplication()
{
    qAddPostRoutine(stopEngines);
}
Q_COREAPP_STARTUP_FUNCTION(stopWithTheApplication)

void stopAtExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(stopEngines); });
}

void reportUnavailable()
{
    static std::atomic<bool> reported = false;
    if (!reported.exchange(true))
        recognitionLog.error("Text recognition is unavailable: Tesseract could not load its language data ("
                             + std::string(media::recognitionLanguages) + ")");
}

// This worker thread's engine of that kind, started on first use and ended
// after a quiet spell or with the thread. A failed start is tried again next time: the language
// data may have been installed since.
media::TesseractEngine* engine(Correction correction, const std::string& languages = {})
{
    auto& slot = threadEngines()[{correction, languages}];
    if (!slot && exiting)
        return nullptr;
    if (!slot) {
        media::useOneOpenMpThread();
        slot = media::TesseractEngine::start(correction, {}, languages);
        if (slot)
            stopAtExit();
        else if (!languages.empty())
            return engine(correction);
        else
            reportUnavailable();
    }
    return slot.get();
}

} // namespace

std::optional<std::vector<Line>> recognizeLines(const Bitmap& picture, Correction correction, const std::string& languages)
{
    return pool().run([&]() -> std::optional<std::vector<Line>> {
        try {
            media::TesseractEngine* reader = engine(correction, languages);
            if (!reader)
                return std::nullopt;
            return reader->recognize(picture);
        } catch (const std::exception& error) {
            recognitionLog.error(std::string("Text recognition failed: ") + error.what());
            return std::nullopt;
        }
    });
}

std::optional<std::string> recognize(const Bitmap& picture)
{
    const auto lines = recognizeLines(picture, Correction::language);
    if (!lines)
        return std::nullopt;
    std::string text;
    for (const auto& line : *lines) {
        if (!text.empty())
            text += '\n';
        text += line.text;
    }
    return text;
}

std::optional<NormalizedRect> Observation::boxOf(std::size_t start, std::size_t end) const
{
    std::optional<NormalizedRect> united;
    for (const Glyph& glyph : glyphs) {
        if (glyph.end <= start || glyph.start >= end)
            continue;
        if (!united) {
            united = glyph.box;
            continue;
        }
        const double x = std::min(united->x, glyph.box.x);
        const double y = std::min(united->y, glyph.box.y);
        united = NormalizedRect{x, y, std::max(united->maxX(), glyph.box.maxX()) - x,
                                std::max(united->maxY(), glyph.box.maxY()) - y};
    }
    return united;
}

Observation observation(const Line& line, int pictureWidth, int pictureHeight)
{
    const double w = std::max(pictureWidth, 1);
    const double h = std::max(pictureHeight, 1);
    const auto normalized = [&](const PixelRect& box) {
        return NormalizedRect{box.minX() / w, 1 - box.maxY() / h, box.width / w, box.height / h};
    };
    Observation result{line.text, normalized(line.box), {}};
    // Words stand in the text in order, a space or nothing apart; a word
    // whose symbols do not spell it gets no glyphs.
    std::size_t from = 0;
    for (const Word& word : line.words) {
        const std::size_t at = line.text.find(word.text, from);
        if (at == std::string::npos)
            continue;
        from = at + word.text.size();
        std::string spelt;
        for (const Symbol& symbol : word.symbols)
            spelt += symbol.text;
        if (spelt != word.text)
            continue;
        std::size_t offset = at;
        for (const Symbol& symbol : word.symbols) {
            if (!symbol.box.isEmpty())
                result.glyphs.push_back({offset, offset + symbol.text.size(), normalized(symbol.box)});
            offset += symbol.text.size();
        }
    }
    return result;
}

std::optional<std::vector<Observation>> observe(const Bitmap& picture, Correction correction)
{
    const auto lines = recognizeLines(picture, correction);
    if (!lines)
        return std::nullopt;
    std::vector<Observation> result;
    result.reserve(lines->size());
    for (const Line& line : *lines)
        result.push_back(observation(line, picture.width, picture.height));
    return result;
}

void warmUp(Correction correction)
{
    pool().submit([correction] { engine(correction); });
}

bool available()
{
    return pool().run([] { return engine(Correction::language) != nullptr; });
}

} // namespace quillmere::TextRecognizer
