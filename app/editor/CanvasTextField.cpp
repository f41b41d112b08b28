#include "app/editor/CanvasTextField.h"

#include <QKeyEvent>

namespace quillmere {

CanvasTextField::CanvasTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

void CanvasTextField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit commitRequested();
        return;
    case Qt::Key_Escape:
        event->accept();
        emit cancelRequested();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

bool CanvasTextField::event(QEvent* event)
{
    // Claim Return and Escape before any window shortcut can take them.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

} // namespace quillmere
