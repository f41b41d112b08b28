#include "app/clipboard/RichText.h"

#include "app/base/L.h"
#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/RtfReader.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>


namespace quillmere {

namespace {

// Larger payloads are not previewed.
constexpr std::size_t maxPayloadBytes = 64ull * 1024 * 1024;

Qt::Alignment alignmentOf(styled::Alignment alignment)
{
    switch (alignment) {
    case styled::Alignment::left: return Qt::AlignLeft | Qt::AlignAbsolute;
    case styled::Alignment::centre: return Qt::AlignHCenter;
    case styled::Alignment::right: return Qt::AlignRight | Qt::AlignAbsolute;
    case styled::Alignment::justified: return Qt::AlignJustify;
    case styled::Alignment::natural: break;
    }
    return Qt::AlignLeading;
}

QTextCharFormat formatOf(const styled::Style& style)
{
    QTextCharFormat format;
    if (style.fontFamily) {
        const QString family = QString::fromStdString(*style.fontFamily);
        format.setFontFamilies({family});
        format.setProperty(familyProperty, family);
    }
    if (style.pointSize)
        format.setFontPointSize(*style.pointSize);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setFontStrikeOut(style.strike);
    format.setForeground(style.colour ? QColor(style.colour->red, style.colour->green, style.colour->blue)
                                      : QColor(Qt::black));
    if (style.link) {
        // Shown as a link; the views never open it.
        if (!style.colour)
            format.setForeground(QColor(0, 102, 204));
        format.setFontUnderline(true);
        format.setAnchor(true);
        format.setAnchorHref(QString::fromStdString(*style.link));
    }
    return format;
}

} // namespace

std::unique_ptr<QTextDocument> richDocument(const styled::Document& text)
{
    auto document = std::make_unique<SealedTextDocument>();
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    bool first = true;
    for (const styled::Paragraph& paragraph : text.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(alignmentOf(paragraph.alignment));
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const styled::Run& run : paragraph.runs) {
            QString piece = QString::fromStdString(run.text);
            piece.replace(QChar(0x2028), QChar::LineSeparator);
            cursor.insertText(piece, formatOf(run.style));
        }
    }
    cursor.endEditBlock();
    return document;
}

std::unique_ptr<QTextDocument> readRichPayload(const std::filesystem::path& file)
{
    const auto bytes = readBoundedFile(file, maxPayloadBytes);
    if (!bytes)
        return nullptr;
    std::unique_ptr<QTextDocument> document;
    if (const auto styled = styled::readRtf(*bytes)) {
        document = richDocument(*styled);
    } else {
        // Older versions kept HTML here.
        auto html = std::make_unique<SealedTextDocument>();
        html->setHtml(QString::fromUtf8(bytes->data(), qsizetype(bytes->size())));
        document = std::move(html);
    }
    if (document->isEmpty() || document->characterCount() <= 1)
        return nullptr;
    return document;
}

QString richSummary(const QTextDocument& text, Localization& localization)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{2028}\\x{2029}]+"));
    const qsizetype words = text.toPlainText().split(blanks, Qt::SkipEmptyParts).size();

    QStringList families;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            QString family = format.property(familyProperty).toString();
            if (family.isEmpty() && !format.fontFamilies().toStringList().isEmpty())
                family = format.fontFamilies().toStringList().first();
            if (family.isEmpty())
                continue;
            // The system's private families go by their public names.
            if (family.startsWith(u'.'))
                family = family.contains(QStringLiteral("mono"), Qt::CaseInsensitive)
                           ? localizedString(localization, "SF Mono", {})
                           : localizedString(localization, "SF Pro", {});
            if (!families.contains(family))
                families.append(family);
        }
    }

    QStringList parts{localizedString(localization, "Styled text", {})};
    parts.append(words == 1 ? localizedString(localization, "1 word", {})
                            : localizedString(localization, "%d words", {LocalizedArgument(int(words))}));
    if (!families.isEmpty()) {
        QString fonts = families.mid(0, 3).join(QStringLiteral(", "));
        if (families.size() > 3)
            fonts += QStringLiteral(" +") + QString::number(families.size() - 3);
        parts.append(fonts);
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace quillmere
