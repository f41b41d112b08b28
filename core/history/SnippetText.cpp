#include "core/history/SnippetText.h"

#include "core/support/Utf8.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <map>
#include <memory>

namespace quillmere::SnippetText {

namespace {

// Formats `now` in one locale and zone. Each kind of date placeholder gets
// its formatter on first use and keeps it for the rest of the render: they
// format the same moment alike, so one per kind gives the same text as one
// per placeholder.
class Clock {
public:
    Clock(double now, std::string_view locale, std::string_view timeZone)
        : now_(now)
        , locale_(std::string(locale).c_str())
        , zone_(icu::TimeZone::createTimeZone(
              icu::UnicodeString::fromUTF8(icu::StringPiece(timeZone.data(), static_cast<int32_t>(timeZone.size())))))
    {
    }

    std::string styled(icu::DateFormat::EStyle date, icu::DateFormat::EStyle time)
    {
        const auto slot = static_cast<std::size_t>(date == icu::DateFormat::kNone ? 0 : time == icu::DateFormat::kNone ? 1 : 2);
        auto& formatter = styled_[slot];
        if (!formatter)
            formatter = prepared(icu::DateFormat::createDateTimeInstance(date, time, locale_));
        return format(formatter.get());
    }

    std::string patterned(std::string_view pattern)
    {
        auto found = patterned_.find(pattern);
        if (found == patterned_.end()) {
            UErrorCode status = U_ZERO_ERROR;
            const auto unicodePattern =
                icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size())));
            std::unique_ptr<icu::DateFormat> formatter(new icu::SimpleDateFormat(unicodePattern, locale_, status));
            if (U_FAILURE(status))
                formatter.reset();
            found = patterned_.emplace(std::string(pattern), prepared(formatter.release())).first;
        }
        return format(found->second.get());
    }

private:
    std::unique_ptr<icu::DateFormat> prepared(icu::DateFormat* formatter) const
    {
        if (formatter)
            formatter->setTimeZone(*zone_);
        return std::unique_ptr<icu::DateFormat>(formatter);
    }

    std::string format(icu::DateFormat* formatter) const
    {
        if (!formatter)
            return {};
        icu::UnicodeString out;
        formatter->format(now_ * 1000.0, out);
        std::string text;
        out.toUTF8String(text);
        return text;
    }

    double now_;
    icu::Locale locale_;
    std::unique_ptr<icu::TimeZone> zone_;
    std::array<std::unique_ptr<icu::DateFormat>, 3> styled_;
    std::map<std::string, std::unique_ptr<icu::DateFormat>, std::less<>> patterned_;
};

// The longest byte prefix of `text` of at most `room` bytes that ends on a
// whole UTF-8 sequence.
std::string_view fitting(std::string_view text, std::size_t room)
{
    if (text.size() <= room)
        return text;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

// Appends within the bound; false once the output is full.
bool append(std::string& output, std::string_view piece)
{
    const auto room = maxRenderedBytes - output.size();
    const auto fitted = fitting(piece, room);
    output.append(fitted);
    return fitted.size() == piece.size();
}

} // namespace

Rendered render(std::string_view text, double now, const std::optional<std::string>& clipboard,
                std::string_view locale, std::string_view timeZone)
{
    Clock clock(now, locale, timeZone);

    std::string output;
    // The mark is kept as a byte offset and counted once at the end.
    std::optional<std::size_t> cursorByte;
    std::string_view rest = text;
    bool full = false;
    while (!rest.empty() && !full) {
        const auto open = rest.find('{');
        if (open == std::string_view::npos)
            break;
        const auto close = rest.find('}', open + 1);
        if (close == std::string_view::npos)
            break;
        full = !append(output, rest.substr(0, open));
        const auto name = rest.substr(open + 1, close - open - 1);
        std::string piece;
        if (name == "date") {
            piece = clock.styled(icu::DateFormat::kMedium, icu::DateFormat::kNone);
        } else if (name == "time") {
            piece = clock.styled(icu::DateFormat::kNone, icu::DateFormat::kShort);
        } else if (name == "datetime") {
            piece = clock.styled(icu::DateFormat::kMedium, icu::DateFormat::kShort);
        } else if (name == "clipboard") {
            if (clipboard && !full)
                full = !append(output, *clipboard);
        } else if (name == "cursor") {
            if (!full)
                cursorByte = output.size();
        } else if (name.substr(0, 5) == "date:") {
            piece = clock.patterned(name.substr(5));
        } else {
            piece = rest.substr(open, close - open + 1);
        }
        if (!full)
            full = !append(output, piece);
        rest = rest.substr(close + 1);
    }
    if (!full)
        append(output, rest);

    int fromEnd = 0;
    if (cursorByte) {
        // Counted as the whole less the part before the mark, so a character
        // that the mark splits is counted as the rule counts it.
        const auto before = utf8::graphemeCount(std::string_view(output).substr(0, *cursorByte));
        fromEnd = static_cast<int>(utf8::graphemeCount(output) - before);
    }
    return Rendered{std::move(output), fromEnd};
}

} // namespace quillmere::SnippetText
