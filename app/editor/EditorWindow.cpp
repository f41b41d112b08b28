#include "app/editor/EditorWindow.h"

#include <QCloseEvent>

namespace quillmere {

EditorWindow::EditorWindow(std::function<void()> closed) : closed_(std::move(closed))
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && closed_)
        closed_();
}

} // namespace quillmere
