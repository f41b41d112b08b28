#include "app/shelf/QuickLookSize.h"

#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/RichText.h"
#include "app/shelf/ShelfImages.h"
#include "core/history/ClipLook.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/SystemFont.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace quillmere::QuickLookSize {

namespace {

std::unordered_map<QString, double>& cache()
{
    static std::unordered_map<QString, double> entries;
    return entries;
}

double documentHeight(QTextDocument& document, double width)
{
    document.setDocumentMargin(0);
    document.setTextWidth(std::max(1.0, width));
    return document.documentLayout()->documentSize().height();
}

double plainTextHeight(const std::string& text, double inner)
{
    const QString all = QString::fromStdString(text);
    SealedTextDocument document;
    document.setDefaultFont(desktop::SystemFont::font(textPoints, 0));
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    format.setLineHeight(textLineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(format);
    cursor.insertText(all.left(measuredCharacters));
    return std::ceil(documentHeight(document, inner)) + 4;
}

double richTextHeight(QTextDocument& rich, double inner)
{
    if (rich.characterCount() - 1 > measuredCharacters) {
        QTextCursor cut(&rich);
        cut.setPosition(measuredCharacters);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    return std::ceil(documentHeight(rich, (inner - 28) / richZoom)) * richZoom + 24 + 30;
}

} // namespace

QString cacheKey(const ClipItem& item, double width)
{
    return QStringLiteral("%1-%2-%3").arg(item.id).arg(static_cast<long long>(std::trunc(width))).arg(item.created, 0, 'f', 3);
}

double measure(const ClipItem& item, ClipboardService& service, double inner)
{
    const ClipLook look = ClipLook::of(item);
    double content = 0;
    if (std::holds_alternative<ClipLook::Link>(look.value) || std::holds_alternative<ClipLook::RGBA>(look.value)
        || std::holds_alternative<ClipLook::Files>(look.value))
        return fixedHeight;
    if (std::holds_alternative<ClipLook::Code>(look.value)) {
        const auto lines = std::count(item.text.begin(), item.text.end(), '\n') + 1;
        content = double(std::min<long>(lines, codeMostLines)) * codeLineHeight;
    } else if (std::holds_alternative<ClipLook::Image>(look.value)) {
        const auto size = ShelfImages::shared().pixelSize(item, service.store().payloadFolder());
        if (!size || size->width() <= 0)
            return fixedHeight;
        content = std::min<double>(size->width(), inner) * size->height() / size->width();
    } else {
        std::unique_ptr<QTextDocument> rich;
        if (item.richPath)
            rich = readRichPayload(service.store().payloadURL(*item.richPath));
        content = rich && !rich->isEmpty() ? richTextHeight(*rich, inner) : plainTextHeight(item.text, inner);
    }
    return std::max(content + 2 * padding, minimumHeight);
}

double height(const ClipItem& item, ClipboardService& service, double width, double maxHeight)
{
    if (!std::isfinite(width))
        return std::min(maxHeight, fixedHeight);
    const QString key = cacheKey(item, width);
    auto& entries = cache();
    if (const auto found = entries.find(key); found != entries.end())
        return std::min(maxHeight, found->second);
    const double measured = measure(item, service, width - 2 * padding);
    if (entries.size() > std::size_t(cacheEntries))
        entries.clear();
    entries.emplace(key, measured);
    return std::min(maxHeight, measured);
}

std::size_t cachedCount()
{
    return cache().size();
}

void clearCache()
{
    cache().clear();
}

} // namespace quillmere::QuickLookSize
