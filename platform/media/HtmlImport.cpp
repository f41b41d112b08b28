#include "platform/media/HtmlImport.h"

#include "platform/foundation/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

#include <cmath>

namespace quillmere::HtmlImport {

namespace {

// Qt's own import reads the files that images and style sheets name; one
// naming a FIFO blocks the reading thread for good. Every resource here is
// an empty answer, which also keeps the default resource provider out.
class IsolatedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(QByteArray()); }
};

constexpr double pointsPerPixel = 0.75;

styled::Alignment alignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignJustify)
        return styled::Alignment::justified;
    if (alignment & Qt::AlignHCenter)
        return styled::Alignment::centre;
    if (alignment & Qt::AlignRight)
        return styled::Alignment::right;
    if (alignment & Qt::AlignLeft)
        return styled::Alignment::left;
    return styled::Alignment::natural;
}

styled::Style styleOf(const QTextCharFormat& format)
{
    styled::Style style;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        style.fontFamily = families.first().toStdString();
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        style.pointSize = format.fontPointSize();
    else if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        style.pointSize = format.intProperty(QTextFormat::FontPixelSize) * pointsPerPixel;
    style.bold = format.fontWeight() >= QFont::DemiBold;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    style.strike = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
        const QColor colour = format.foreground().color().toRgb();
        style.colour = styled::Colour{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                                      static_cast<std::uint8_t>(colour.blue())};
    }
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        style.link = format.anchorHref().toStdString();
    return style;
}

// Pictures and other objects stand in the text as U+FFFC; their files are
// never loaded, so they are left out.
QString visibleText(const QTextFragment& fragment)
{
    QString text = fragment.text();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

} // namespace

std::optional<styled::Document> documentFromHtml(std::string_view html)
{
    IsolatedDocument document;
    document.setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    if (document.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed().isEmpty())
        return std::nullopt;
    styled::Document result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        styled::Paragraph paragraph;
        paragraph.alignment = alignmentOf(block.blockFormat().alignment());
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid())
                continue;
            const QString text = visibleText(piece);
            if (text.isEmpty())
                continue;
            paragraph.runs.push_back(styled::Run{text.toStdString(), styleOf(piece.charFormat())});
        }
        result.paragraphs.push_back(std::move(paragraph));
    }
    return result;
}

std::optional<std::string> rtfFromHtml(std::string_view html)
{
    const auto document = documentFromHtml(html);
    if (!document)
        return std::nullopt;
    return styled::rtf(*document);
}

} // namespace quillmere::HtmlImport
