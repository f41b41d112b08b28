#include "platform/foundation/RtfReader.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillmere::styled {

namespace {

constexpr double defaultPoints = 12;
constexpr const char* fallbackFamily = "Helvetica";
constexpr int defaultCodePage = 1252;

// The Windows code page of a font's \fcharset.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0; // the document's code page
    }
}

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// Bytes of a code page to UTF-8 through ICU; one converter per page.
class CodePages {
public:
    void append(int page, std::string_view bytes, std::string& out)
    {
        // Most text is ASCII, which every page here writes as itself: it is
        // taken as it is instead of character by character through ICU.
        if (std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; })
            && keepsAscii(page)) {
            out.append(bytes);
            return;
        }
        UConverter* converter = open(page);
        if (!converter) {
            // Without a converter the bytes are taken as Latin-1.
            for (unsigned char c : bytes)
                appendCodePoint(c, out);
            return;
        }
        ucnv_reset(converter);
        const char* source = bytes.data();
        const char* end = source + bytes.size();
        UErrorCode status = U_ZERO_ERROR;
        while (source < end) {
            status = U_ZERO_ERROR;
            const UChar32 c = ucnv_getNextUChar(converter, &source, end, &status);
            if (U_FAILURE(status))
                break;
            appendCodePoint(c, out);
        }
    }

    static void appendCodePoint(UChar32 c, std::string& out)
    {
        if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        char buffer[4];
        std::int32_t length = 0;
        UBool error = false;
        U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, 4, c, error);
        if (!error)
            out.append(buffer, std::size_t(length));
    }

private:
    // Whether the page reads every ASCII byte as that character; asked of
    // the converter once per page.
    bool keepsAscii(int page)
    {
        const auto known = keepsAscii_.find(page);
        if (known != keepsAscii_.end())
            return known->second;
        bool keeps = true;
        if (UConverter* converter = open(page)) {
            std::string ascii(0x80, '\0');
            for (int c = 0; c < 0x80; ++c)
                ascii[std::size_t(c)] = char(c);
            ucnv_reset(converter);
            const char* source = ascii.data();
            const char* end = source + ascii.size();
            for (int expected = 0; expected < 0x80 && keeps; ++expected) {
                UErrorCode status = U_ZERO_ERROR;
                keeps = ucnv_getNextUChar(converter, &source, end, &status) == expected && U_SUCCESS(status);
            }
        }
        return keepsAscii_.emplace(page, keeps).first->second;
    }

    UConverter* open(int page)
    {
        const auto found = converters_.find(page);
        if (found != converters_.end())
            return found->second.get();
        Converter made;
        for (const std::string& name :
             {page == 10000 ? std::string("macintosh") : "windows-" + std::to_string(page), "cp" + std::to_string(page)}) {
            UErrorCode status = U_ZERO_ERROR;
            made.reset(ucnv_open(name.c_str(), &status));
            if (U_SUCCESS(status) && made)
                break;
            made.reset();
        }
        if (made) {
            UErrorCode status = U_ZERO_ERROR;
            ucnv_setToUCallBack(made.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
        }
        return converters_.emplace(page, std::move(made)).first->second.get();
    }

    std::map<int, Converter> converters_;
    std::map<int, bool> keepsAscii_;
};

enum class Destination { text, skip, fontTable, colourTable, fieldInstruction };

struct Font {
    std::string family;
    int codePage = 0;
};

struct State {
    Destination destination = Destination::text;
    Style style;
    std::optional<int> font;
    Alignment alignment = Alignment::natural;
    int unicodeSkip = 1;
    // Inside a font table entry: its number.
    std::optional<int> tableFont;
    // A \field group: the link its instruction names.
    std::optional<std::string> fieldLink;
};

class Reader {
public:
    explicit Reader(std::string_view input) : input_(input) {}

    std::optional<Document> read()
    {
        if (!input_.starts_with("{\\rtf"))
            return std::nullopt;
        states_.push_back(State{});
        while (position_ < input_.size() && !stopped_) {
            const char c = input_[position_];
            if (c == '{') {
                ++position_;
                flushBytes();
                if (int(states_.size()) > rtfMaxDepth) {
                    stopped_ = true;
                    break;
                }
                states_.push_back(states_.back());
                states_.back().fieldLink.reset();
                states_.back().tableFont.reset();
            } else if (c == '}') {
                ++position_;
                closeGroup();
            } else if (c == '\\') {
                ++position_;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++position_;
            } else {
                ++position_;
                byte(static_cast<unsigned char>(c));
            }
        }
        flushBytes();
        endParagraph(false);
        return std::move(document_);
    }

private:
    State& state() { return states_.back(); }

    void closeGroup()
    {
        flushBytes();
        if (states_.size() <= 1) {
            // More closings than openings: the document ended.
            stopped_ = true;
            return;
        }
        const State closed = states_.back();
        states_.pop_back();
        if (closed.destination == Destination::fieldInstruction && state().destination != Destination::fieldInstruction)
            state().fieldLink = hyperlinkOf(instruction_);
        // An entry closed without its ";".
        if (closed.destination == Destination::fontTable && closed.tableFont)
            finishFontEntry(closed.tableFont);
    }

    // HYPERLINK "address" (switches such as \l ignored): the address.
    static std::optional<std::string> hyperlinkOf(const std::string& instruction)
    {
        const std::size_t keyword = instruction.find("HYPERLINK");
        if (keyword == std::string::npos)
            return std::nullopt;
        const std::size_t open = instruction.find('"', keyword);
        if (open == std::string::npos)
            return std::nullopt;
        const std::size_t close = instruction.find('"', open + 1);
        if (close == std::string::npos)
            return std::nullopt;
        std::string address = instruction.substr(open + 1, close - open - 1);
        if (address.empty())
            return std::nullopt;
        return address;
    }

    std::optional<int> parameter()
    {
        const std::size_t start = position_;
        if (position_ < input_.size() && input_[position_] == '-')
            ++position_;
        const std::size_t digits = position_;
        while (position_ < input_.size() && input_[position_] >= '0' && input_[position_] <= '9')
            ++position_;
        if (position_ == digits) {
            position_ = start;
            return std::nullopt;
        }
        // Huge numbers are held at the edge of the range, never overflow.
        long long value = 0;
        for (std::size_t i = digits; i < position_ && value < 1'000'000'000LL; ++i)
            value = value * 10 + (input_[i] - '0');
        value = std::min(value, 1'000'000'000LL);
        return int(input_[start] == '-' ? -value : value);
    }

    void controlWord()
    {
        if (position_ >= input_.size())
            return;
        const char c = input_[position_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++position_;
            controlSymbol(c);
            return;
        }
        const std::size_t start = position_;
        while (position_ < input_.size() && std::isalpha(static_cast<unsigned char>(input_[position_]))
               && position_ - start < 32)
            ++position_;
        const std::string_view word = input_.substr(start, position_ - start);
        const std::optional<int> value = parameter();
        if (position_ < input_.size() && input_[position_] == ' ')
            ++position_;
        if (word == "u" && value) {
            flushBytes();
            int unit = value.value_or(0);
            if (unit < 0)
                unit += 65536;
            unicode(unit);
            skipFallback(state().unicodeSkip);
            return;
        }
        if (word != "'")
            flushBytes();
        apply(word, value);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            if (position_ + 2 > input_.size()) {
                position_ = input_.size();
                return;
            }
            int value = 0;
            const auto [end, error] = std::from_chars(input_.data() + position_, input_.data() + position_ + 2, value, 16);
            // Not two hex digits: the escape is dropped, the characters stay.
            if (error == std::errc() && end == input_.data() + position_ + 2) {
                position_ += 2;
                pendingBytes_.push_back(char(value));
            }
            return;
        }
        case '*':
            flushBytes();
            starred_ = true;
            return;
        case '~': flushBytes(); text("\u00A0"); return;
        case '_': flushBytes(); text("\u2011"); return;
        case '-': return;
        case '\n':
        case '\r': flushBytes(); endParagraph(true); return;
        case '{':
        case '}':
        case '\\': flushBytes(); text(std::string(1, c)); return;
        default: return;
        }
    }

    void skipFallback(int count)
    {
        // Each fallback is one character: a byte, a \'hh or a control word.
        for (int i = 0; i < count && position_ < input_.size(); ++i) {
            const char c = input_[position_];
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                if (position_ + 1 < input_.size() && input_[position_ + 1] == '\'') {
                    position_ = std::min(input_.size(), position_ + 4);
                } else {
                    const std::size_t save = position_;
                    ++position_;
                    while (position_ < input_.size() && std::isalpha(static_cast<unsigned char>(input_[position_])))
                        ++position_;
                    if (position_ == save + 1)
                        ++position_;
                    else
                        parameter();
                    if (position_ < input_.size() && input_[position_] == ' ')
                        ++position_;
                }
            } else if (c == '\r' || c == '\n') {
                ++position_;
                --i;
            } else {
                ++position_;
            }
        }
    }

    void destination(Destination kind)
    {
        state().destination = kind;
        starred_ = false;
    }

    void apply(std::string_view word, std::optional<int> value)
    {
        const bool starred = std::exchange(starred_, false);
        State& s = state();
        const int n = value.value_or(1);
        if (word == "fonttbl")
            return destination(Destination::fontTable);
        if (word == "colortbl")
            return destination(Destination::colourTable);
        if (word == "fldinst") {
            instruction_.clear();
            return destination(Destination::fieldInstruction);
        }
        if (word == "fldrslt")
            return destination(s.destination == Destination::skip ? Destination::skip : Destination::text);
        if (word == "field")
            return;
        if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" || word == "footer"
            || word == "headerl" || word == "headerr" || word == "headerf" || word == "footerl" || word == "footerr"
            || word == "footerf" || word == "footnote" || word == "object" || word == "nonshppict" || word == "shp"
            || word == "filetbl" || word == "revtbl" || word == "listtable" || word == "listoverridetable"
            || word == "themedata" || word == "colorschememapping" || word == "datastore" || word == "latentstyles"
            || word == "xmlnstbl" || word == "rsidtbl" || word == "generator" || word == "bkmkstart" || word == "bkmkend"
            || word == "pgdsctbl" || word == "expandedcolortbl" || word == "fontemb" || word == "fontfile"
            || (starred && s.destination != Destination::fieldInstruction))
            return destination(Destination::skip);

        if (word == "ansicpg") {
            if (value && *value > 0)
                documentCodePage_ = *value;
            return;
        }
        if (word == "deff") {
            defaultFont_ = value;
            return;
        }
        if (word == "uc") {
            s.unicodeSkip = std::clamp(n, 0, 10);
            return;
        }
        if (s.destination == Destination::fontTable) {
            if (word == "f" && value)
                s.tableFont = *value;
            else if (word == "fcharset" && s.tableFont)
                tableCharset_[*s.tableFont] = n;
            return;
        }
        if (s.destination == Destination::colourTable) {
            const auto channel = std::uint8_t(std::clamp(n, 0, 255));
            if (word == "red")
                pendingColour_.red = channel, colourSet_ = true;
            else if (word == "green")
                pendingColour_.green = channel, colourSet_ = true;
            else if (word == "blue")
                pendingColour_.blue = channel, colourSet_ = true;
            return;
        }
        if (s.destination == Destination::skip || s.destination == Destination::fieldInstruction)
            return;

        Style& style = s.style;
        if (word == "par")
            endParagraph(true);
        else if (word == "line")
            text("\u2028");
        else if (word == "tab")
            text("\t");
        else if (word == "emdash")
            text("\u2014");
        else if (word == "endash")
            text("\u2013");
        else if (word == "bullet")
            text("\u2022");
        else if (word == "lquote")
            text("\u2018");
        else if (word == "rquote")
            text("\u2019");
        else if (word == "ldblquote")
            text("\u201C");
        else if (word == "rdblquote")
            text("\u201D");
        else if (word == "b")
            style.bold = n != 0;
        else if (word == "i")
            style.italic = n != 0;
        else if (word == "ul")
            style.underline = n != 0;
        else if (word == "ulnone")
            style.underline = false;
        else if (word == "strike")
            style.strike = n != 0;
        else if (word == "f")
            s.font = value;
        else if (word == "fs" && value && *value > 0)
            style.pointSize = std::clamp(*value, 2, 3276) / 2.0;
        else if (word == "cf")
            style.colour = value && *value > 0 && std::size_t(*value) < colours_.size() ? colours_[std::size_t(*value)]
                                                                                      : std::nullopt;
        else if (word == "plain") {
            const std::optional<std::string> link = style.link;
            style = Style{};
            style.link = link;
            s.font.reset();
        } else if (word == "pard")
            s.alignment = Alignment::natural;
        else if (word == "ql")
            s.alignment = Alignment::left;
        else if (word == "qr")
            s.alignment = Alignment::right;
        else if (word == "qc")
            s.alignment = Alignment::centre;
        else if (word == "qj")
            s.alignment = Alignment::justified;
    }

    void byte(unsigned char c)
    {
        State& s = state();
        if (s.destination == Destination::fontTable) {
            flushBytes();
            if (c == ';')
                finishFontEntry(std::exchange(s.tableFont, std::nullopt));
            else
                fontName_.push_back(char(c));
            return;
        }
        if (s.destination == Destination::colourTable) {
            if (c == ';') {
                colours_.push_back(colourSet_ ? std::optional(pendingColour_) : std::nullopt);
                pendingColour_ = {};
                colourSet_ = false;
            }
            return;
        }
        if (s.destination == Destination::fieldInstruction) {
            instruction_.push_back(char(c));
            return;
        }
        if (s.destination == Destination::skip)
            return;
        if (c == '\t') {
            flushBytes();
            text("\t");
            return;
        }
        pendingBytes_.push_back(char(c));
    }

    void finishFontEntry(std::optional<int> number)
    {
        std::string name = std::exchange(fontName_, {});
        if (!number)
            return;
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        Font font;
        const auto charset = tableCharset_.find(*number);
        font.codePage = charset == tableCharset_.end() ? 0 : codePageOfCharset(charset->second);
        // The name is written in the font's own code page.
        codePages_.append(font.codePage != 0 ? font.codePage : documentCodePage_, name, font.family);
        fonts_[*number] = std::move(font);
    }

    int codePage()
    {
        const State& s = state();
        const std::optional<int> font = s.font ? s.font : defaultFont_;
        if (font) {
            const auto found = fonts_.find(*font);
            if (found != fonts_.end() && found->second.codePage != 0)
                return found->second.codePage;
        }
        return documentCodePage_;
    }

    void flushBytes()
    {
        if (pendingBytes_.empty())
            return;
        const std::string bytes = std::exchange(pendingBytes_, {});
        State& s = state();
        if (s.destination == Destination::fontTable) {
            // A font name written in its own code page.
            fontName_ += bytes;
            return;
        }
        if (s.destination != Destination::text)
            return;
        std::string decoded;
        codePages_.append(codePage(), bytes, decoded);
        text(decoded);
    }

    void unicode(int unit)
    {
        if (state().destination != Destination::text)
            return;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate_ = unit;
            return;
        }
        std::string out;
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate_) {
            CodePages::appendCodePoint(0x10000 + ((*highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00), out);
        } else {
            CodePages::appendCodePoint(unit, out);
        }
        highSurrogate_.reset();
        text(out);
    }

    Style currentStyle()
    {
        const State& s = state();
        Style style = s.style;
        const std::optional<int> font = s.font ? s.font : defaultFont_;
        const auto found = font ? fonts_.find(*font) : fonts_.end();
        style.fontFamily = found != fonts_.end() && !found->second.family.empty() ? found->second.family
                                                                                   : std::string(fallbackFamily);
        if (!style.pointSize)
            style.pointSize = defaultPoints;
        for (auto it = states_.rbegin(); it != states_.rend() && !style.link; ++it)
            style.link = it->fieldLink;
        return style;
    }

    void text(const std::string& piece)
    {
        if (piece.empty() || state().destination != Destination::text)
            return;
        Style style = currentStyle();
        std::vector<Run>& runs = paragraph_.runs;
        if (!runs.empty() && runs.back().style == style)
            runs.back().text += piece;
        else
            runs.push_back({piece, std::move(style)});
        paragraph_.alignment = state().alignment;
    }

    void endParagraph(bool explicitEnd)
    {
        if (!explicitEnd && paragraph_.runs.empty())
            return;
        if (explicitEnd && state().destination != Destination::text)
            return;
        // At the end of the document the last text's alignment stands.
        if (explicitEnd)
            paragraph_.alignment = state().alignment;
        document_.paragraphs.push_back(std::exchange(paragraph_, {}));
    }

    std::string_view input_;
    std::size_t position_ = 0;
    std::vector<State> states_;
    bool stopped_ = false;
    bool starred_ = false;
    int documentCodePage_ = defaultCodePage;
    std::optional<int> defaultFont_;
    std::map<int, Font> fonts_;
    std::map<int, int> tableCharset_;
    std::string fontName_;
    std::vector<std::optional<Colour>> colours_;
    Colour pendingColour_;
    bool colourSet_ = false;
    std::string instruction_;
    std::string pendingBytes_;
    std::optional<int> highSurrogate_;
    CodePages codePages_;
    Paragraph paragraph_;
    Document document_;
};

} // namespace

std::optional<Document> readRtf(std::string_view bytes)
{
    return Reader(bytes).read();
}

std::optional<Document> readRtf(std::span<const std::uint8_t> bytes)
{
    return readRtf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace quillmere::styled
