#include "app/clipboard/PlainTextPreview.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace quillmere {

bool PlainTextPreview::breaksApart(QStringView paragraph)
{
    // A tab's width depends on where it falls in the whole paragraph: one
    // broken into lines would place its tabs differently.
    return paragraph.size() > longParagraph && !paragraph.contains(u'\t');
}

PlainTextPreview::PlainTextPreview(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void PlainTextPreview::setText(const QString& text)
{
    text_ = text;
    hasLongParagraph_ = false;
    for (qsizetype start = 0; start <= text_.size() && !hasLongParagraph_;) {
        const qsizetype end = text_.indexOf(u'\n', start);
        const qsizetype stop = end < 0 ? text_.size() : end;
        hasLongParagraph_ = breaksApart(QStringView(text_).mid(start, stop - start));
        start = stop + 1;
    }
    filledWidth_ = -1;
    // Hidden, the view does not know its width yet: a long paragraph waits.
    if (!hasLongParagraph_ || isVisible())
        fill();
    else
        setPlainText(QString());
}

void PlainTextPreview::fill()
{
    addedBreaks_.clear();
    const int width = viewport()->width();
    if (!hasLongParagraph_) {
        filledWidth_ = width;
        setPlainText(text_);
        return;
    }
    filledWidth_ = width;
    // What the view's own layout uses: the document's font, options and
    // margins, the viewport's width.
    QTextDocument* document = this->document();
    const QTextOption option = document->defaultTextOption();
    const QFont font = document->defaultFont();
    const qreal lineWidth = std::max<qreal>(0, width - 2 * document->documentMargin());
    QString shown;
    shown.reserve(text_.size() + text_.size() / 32);
    for (qsizetype start = 0; start <= text_.size();) {
        const qsizetype end = text_.indexOf(u'\n', start);
        const qsizetype stop = end < 0 ? text_.size() : end;
        const QString paragraph = text_.mid(start, stop - start);
        if (!breaksApart(paragraph)) {
            shown += paragraph;
        } else {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.setCacheEnabled(false);
            layout.beginLayout();
            bool first = true;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(lineWidth);
                if (!first) {
                    addedBreaks_.push_back(int(shown.size()));
                    shown += u'\n';
                }
                first = false;
                shown += QStringView(paragraph).mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
        }
        if (end < 0)
            break;
        shown += u'\n';
        start = end + 1;
    }
    const double scrolled = verticalScrollBar()->maximum() > 0
                                ? double(verticalScrollBar()->value()) / verticalScrollBar()->maximum()
                                : 0.0;
    setPlainText(shown);
    verticalScrollBar()->setValue(int(scrolled * verticalScrollBar()->maximum()));
}

void PlainTextPreview::fillForWidth()
{
    if (hasLongParagraph_ && isVisible() && viewport()->width() != filledWidth_)
        fill();
}

void PlainTextPreview::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    fillForWidth();
}

void PlainTextPreview::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fillForWidth();
}

void PlainTextPreview::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && hasLongParagraph_)
        fill();
}

QString PlainTextPreview::selectionAsCopied() const
{
    const QTextCursor cursor = textCursor();
    const QString selected = cursor.selectedText();
    const int start = cursor.selectionStart();
    QString copied;
    copied.reserve(selected.size());
    auto added = std::ranges::lower_bound(addedBreaks_, start);
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (added != addedBreaks_.end() && *added == start + int(i)) {
            ++added;
            continue;
        }
        const QChar c = selected[i];
        copied += c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
    }
    return copied;
}

QMimeData* PlainTextPreview::createMimeDataFromSelection() const
{
    if (addedBreaks_.empty())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(selectionAsCopied());
    return data;
}

} // namespace quillmere
