#include "core/capture/ScreenshotPunctuation.h"

#include "core/support/IcuRegex.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace quillmere {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTable = {{
    {",", "，"}, {".", "。"}, {"!", "！"}, {"?", "？"}, {":", "："},
    {";", "；"}, {"(", "（"}, {")", "）"}, {"[", "【"}, {"]", "】"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEnglishExtras = {{
    {"“", "\""}, {"”", "\""}, {"‘", "'"}, {"’", "'"}, {"、", ","},
}};

std::optional<std::string_view> mapped(ScreenshotPunctuation style, std::string_view character)
{
    for (const auto& [ascii, chinese] : kTable) {
        if (style == ScreenshotPunctuation::chinese && character == ascii)
            return chinese;
        if (style == ScreenshotPunctuation::english && character == chinese)
            return ascii;
    }
    if (style == ScreenshotPunctuation::english)
        for (const auto& [from, to] : kEnglishExtras)
            if (character == from)
                return to;
    return std::nullopt;
}

// Links, e-mail addresses, numbers with inner separators and dotted names.
const IcuRegex& protectedSpans()
{
    static const IcuRegex regex(u"(?:https?://|www\\.)[^\\s，。！？；（）]+"
                                u"|[\\w.+-]+@[\\w.-]+\\.\\w+"
                                u"|[0-9]+(?:[.,:][0-9]+)+"
                                u"|[A-Za-z0-9_-]+(?:\\.[A-Za-z0-9_-]+)+");
    return regex;
}

// The same, with the run-led alternatives refusing to start inside their run.
const IcuRegex& protectedSpansAtRunStarts()
{
    static const IcuRegex regex(u"(?:https?://|www\\.)[^\\s，。！？；（）]+"
                                u"|(?<![\\w.+-])[\\w.+-]+@[\\w.-]+\\.\\w+"
                                u"|(?<![0-9])[0-9]+(?:[.,:][0-9]+)+"
                                u"|(?<![A-Za-z0-9_-])[A-Za-z0-9_-]+(?:\\.[A-Za-z0-9_-]+)+");
    return regex;
}

bool isLetterAt(const Utf16Text& text, int32_t index)
{
    if (index < 0 || index >= text.length())
        return false;
    UChar32 c = 0;
    U16_GET(text.units().data(), 0, index, text.length(), c);
    return u_isalpha(c);
}

// The base character before `index`, past any combining marks.
bool letterBefore(const Utf16Text& text, int32_t index)
{
    const auto units = text.units();
    int32_t i = index;
    while (i > 0) {
        UChar32 c = 0;
        U16_PREV(units.data(), 0, i, c);
        if (!(U_GET_GC_MASK(c) & U_GC_M_MASK))
            return u_isalpha(c);
    }
    return false;
}

class Converter {
public:
    Converter(ScreenshotPunctuation style, const Utf16Text& text) : style_(style), text_(text) {}

    void copy(int32_t start, int32_t end) { out_ += text_.utf8(start, end); }

    void convert(int32_t start, int32_t end)
    {
        UErrorCode status = U_ZERO_ERROR;
        if (!characters_) {
            characters_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status))
                characters_.reset();
        }
        if (!characters_) {
            for (int32_t i = start; i < end; ++i)
                convertCharacter(i, i + 1);
            return;
        }
        const icu::UnicodeString segment(text_.string(), start, end - start);
        characters_->setText(segment);
        int32_t a = characters_->first();
        for (int32_t b = characters_->next(); b != icu::BreakIterator::DONE; a = b, b = characters_->next())
            convertCharacter(start + a, start + b);
    }

    std::string take() { return std::move(out_); }

private:
    void convertCharacter(int32_t start, int32_t end)
    {
        const std::string character = text_.utf8(start, end);
        if (style_ == ScreenshotPunctuation::chinese) {
            if (character == "\"") {
                out_ += doubleOpen_ ? "“" : "”";
                doubleOpen_ = !doubleOpen_;
                return;
            }
            if (character == "'") {
                if (letterBefore(text_, start) && isLetterAt(text_, end)) {
                    out_ += character;
                } else {
                    out_ += singleOpen_ ? "‘" : "’";
                    singleOpen_ = !singleOpen_;
                }
                return;
            }
        }
        const auto replacement = mapped(style_, character);
        out_ += replacement ? std::string(*replacement) : character;
    }

    ScreenshotPunctuation style_;
    const Utf16Text& text_;
    std::unique_ptr<icu::BreakIterator> characters_;
    std::string out_;
    bool doubleOpen_ = true;
    bool singleOpen_ = true;
};

} // namespace

std::string convert(ScreenshotPunctuation style, std::string_view text)
{
    const Utf16Text units(text);
    Converter converter(style, units);
    int32_t position = 0;
    for (const auto& [start, end] : runLedMatches(protectedSpans(), protectedSpansAtRunStarts(), units.string())) {
        converter.convert(position, start);
        converter.copy(start, end);
        position = end;
    }
    converter.convert(position, units.length());
    return converter.take();
}

} // namespace quillmere
