#include "app/editor/WatermarkTextField.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace quillmere {

WatermarkTextField::WatermarkTextField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(210);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitLines();
        emit edited(toPlainText());
    });
    fitLines();
}

void WatermarkTextField::showText(const QString& text)
{
    if (toPlainText() == text)
        return;
    const QSignalBlocker quiet(this);
    setPlainText(text);
    moveCursor(QTextCursor::End);
    fitLines();
    // Shown, not typed: the lines read from their start; typing brings the
    // cursor back into sight.
    horizontalScrollBar()->setValue(0);
}

void WatermarkTextField::fitLines()
{
    const int count = document()->blockCount();
    const int lines = std::clamp(count, 1, 3);
    // Beyond three lines the field scrolls.
    setVerticalScrollBarPolicy(count > 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const double line = fontMetrics().lineSpacing();
    const QMargins margins = contentsMargins();
    const int padding = static_cast<int>(std::ceil(2 * document()->documentMargin())) + margins.top() + margins.bottom();
    setFixedHeight(static_cast<int>(std::ceil(lines * line)) + padding + 2);
    // Up to three lines all show: none stays scrolled out of sight from
    // while the field was still lower.
    if (count <= 3)
        verticalScrollBar()->setValue(0);
}

} // namespace quillmere
