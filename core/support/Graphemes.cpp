#include "core/support/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace quillmere::utf8 {

namespace {

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

// Creating a break iterator costs far more than using one, and callers split
// many short words, so each thread keeps its own.
icu::BreakIterator* characterBreaker()
{
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(created);
    }();
    return breaker.get();
}

// Calls `visit(cluster)` for each cluster of one run of valid UTF-8 until it
// returns false; returns false when stopped.
template <typename Visit>
bool visitValidRun(std::string_view run, Visit& visit)
{
    if (run.empty())
        return true;
    // In ASCII every byte is a cluster of its own except a CR LF pair.
    bool ascii = true;
    for (char c : run)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            const bool crlf = run[i] == '\r' && i + 1 < run.size() && run[i + 1] == '\n';
            if (!visit(run.substr(i, crlf ? 2 : 1)))
                return false;
            i += crlf ? 1 : 0;
        }
        return true;
    }
    auto* breaker = characterBreaker();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> text(
        utext_openUTF8(nullptr, run.data(), static_cast<int64_t>(run.size()), &status));
    if (breaker)
        breaker->setText(text.get(), status);
    if (!breaker || U_FAILURE(status))
        return visit(run);
    int32_t start = breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE; end = breaker->next()) {
        if (!visit(run.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))))
            return false;
        start = end;
    }
    return true;
}

// Break iterators report byte offsets only for well-formed text, so the text
// is cut into valid runs and the bad bytes between them.
template <typename Visit>
void visitClusters(std::string_view text, Visit visit)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t runStart = 0;
    for (int32_t i = 0; i < length;) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0)
            continue;
        if (!visitValidRun(text.substr(static_cast<std::size_t>(runStart), static_cast<std::size_t>(at - runStart)), visit))
            return;
        for (int32_t bad = at; bad < i; ++bad) {
            if (!visit(text.substr(static_cast<std::size_t>(bad), 1)))
                return;
        }
        runStart = i;
    }
    visitValidRun(text.substr(static_cast<std::size_t>(runStart)), visit);
}

} // namespace

std::vector<std::string_view> graphemes(std::string_view text)
{
    std::vector<std::string_view> out;
    visitClusters(text, [&](std::string_view cluster) {
        out.push_back(cluster);
        return true;
    });
    return out;
}

bool exceedsGraphemes(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return false;
    std::size_t count = 0;
    visitClusters(text, [&](std::string_view) { return ++count <= limit; });
    return count > limit;
}

char32_t firstCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(text.size()), c);
    return c < 0 ? 0 : static_cast<char32_t>(c);
}

} // namespace quillmere::utf8
