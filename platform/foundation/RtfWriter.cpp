#include "platform/foundation/RtfWriter.h"

#include "core/support/Utf8.h"

#include <cmath>
#include <cstdint>

namespace quillmere::styled {

namespace {

constexpr const char* defaultFont = "Helvetica";
constexpr double defaultPointSize = 12;

// RTF text: the three special characters escaped, tabs and line breaks as
// control words, other control characters dropped, everything beyond ASCII
// as one \uN? per UTF-16 unit (signed, as RTF reads 16-bit numbers).
void appendEscaped(std::string& out, std::string_view text)
{
    for (char16_t unit : utf8::toUtf16(utf8::sanitized(text))) {
        switch (unit) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        case u'\t': out += "\\tab "; continue;
        case u'\n':
        case u'\u2028': out += "\\line "; continue;
        default: break;
        }
        if (unit < 0x20 || unit == 0x7f)
            continue;
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            continue;
        }
        out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
    }
}

class Tables {
public:
    explicit Tables(const Document& document)
    {
        fonts_.push_back(defaultFont);
        for (const auto& paragraph : document.paragraphs) {
            for (const auto& run : paragraph.runs) {
                if (run.style.fontFamily)
                    indexIn(fonts_, fontName(*run.style.fontFamily));
                if (run.style.colour)
                    indexIn(colours_, *run.style.colour);
            }
        }
    }

    int font(const Style& style) const
    {
        return style.fontFamily ? find(fonts_, fontName(*style.fontFamily)) : 0;
    }
    // 0 is the reader's automatic colour.
    int colour(const Style& style) const { return style.colour ? find(colours_, *style.colour) + 1 : 0; }

    void write(std::string& out) const
    {
        out += "{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fnil ";
            appendEscaped(out, fonts_[i]);
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const auto& colour : colours_) {
            out += "\\red" + std::to_string(colour.red) + "\\green" + std::to_string(colour.green) + "\\blue"
                + std::to_string(colour.blue) + ";";
        }
        out += "}\n";
    }

private:
    // A semicolon ends a name in the font table.
    static std::string fontName(const std::string& family)
    {
        std::string name;
        for (char c : family) {
            if (c != ';')
                name += c;
        }
        return name.empty() ? defaultFont : name;
    }

    template <typename T>
    static int find(const std::vector<T>& list, const T& value)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == value)
                return static_cast<int>(i);
        }
        return 0;
    }

    template <typename T>
    static void indexIn(std::vector<T>& list, const T& value)
    {
        for (const auto& item : list) {
            if (item == value)
                return;
        }
        list.push_back(value);
    }

    std::vector<std::string> fonts_;
    std::vector<Colour> colours_;
};

const char* alignmentWord(Alignment alignment)
{
    switch (alignment) {
    case Alignment::centre: return "\\qc";
    case Alignment::right: return "\\qr";
    case Alignment::justified: return "\\qj";
    case Alignment::natural:
    case Alignment::left: break;
    }
    return "\\ql";
}

void appendRun(std::string& out, const Run& run, const Tables& tables)
{
    const Style& style = run.style;
    const double points = style.pointSize && *style.pointSize > 0 ? *style.pointSize : defaultPointSize;
    out += "{\\f" + std::to_string(tables.font(style));
    out += "\\fs" + std::to_string(static_cast<long>(std::lround(points * 2)));
    if (style.bold)
        out += "\\b";
    if (style.italic)
        out += "\\i";
    if (style.underline)
        out += "\\ul";
    if (style.strike)
        out += "\\strike";
    if (const int colour = tables.colour(style))
        out += "\\cf" + std::to_string(colour);
    out += ' ';
    appendEscaped(out, run.text);
    out += '}';
}

// A quote would end the field's argument early.
void appendLinkTarget(std::string& out, const std::string& link)
{
    std::string target;
    for (char c : link)
        target += c == '"' ? std::string("%22") : std::string(1, c);
    appendEscaped(out, target);
}

void appendParagraph(std::string& out, const Paragraph& paragraph, const Tables& tables)
{
    out += "\\pard";
    out += alignmentWord(paragraph.alignment);
    out += ' ';
    const auto& runs = paragraph.runs;
    for (std::size_t i = 0; i < runs.size();) {
        const auto& link = runs[i].style.link;
        if (!link) {
            appendRun(out, runs[i++], tables);
            continue;
        }
        // Neighbouring runs of one link share a field.
        out += "{\\field{\\*\\fldinst{HYPERLINK \"";
        appendLinkTarget(out, *link);
        out += "\"}}{\\fldrslt ";
        for (; i < runs.size() && runs[i].style.link == link; ++i)
            appendRun(out, runs[i], tables);
        out += "}}";
    }
}

} // namespace

std::string rtf(const Document& document)
{
    const Tables tables(document);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    tables.write(out);
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (i > 0)
            out += "\\par\n";
        appendParagraph(out, document.paragraphs[i], tables);
    }
    out += "}";
    return out;
}

} // namespace quillmere::styled
