#include "app/base/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillmere {

void centerOnPrimaryScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), window.size());
        placed.moveCenter(screen->availableGeometry().center());
        window.move(placed.topLeft());
    }
}

} // namespace quillmere
