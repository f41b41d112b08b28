#include "app/selftest/ShotsPageWindow.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace quillmere::SelfTest::ShotsPageWindow {

double titleBarHeight(const QWidget& window)
{
    // Offscreen the grabs paint the bar; a window manager reports its own.
    if (desktop::backend() == desktop::Backend::sim)
        return desktop::SimWindowServer::titleBarHeight;
    return window.frameGeometry().height() - window.geometry().height();
}

std::unique_ptr<QWidget> show(const QImage& page, const QString& title, QSize content, desktop::Point centre)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                                         | Qt::WindowMinimizeButtonHint);
    window->setWindowTitle(title);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QLabel(window.get());
    QPixmap picture = QPixmap::fromImage(page);
    picture.setDevicePixelRatio(2);
    view->setPixmap(picture);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setFixedSize(content);
    view->setStyleSheet(QStringLiteral("background: white"));
    layout->addWidget(view);
    window->setFixedSize(content);
    window->show();
    const double bar = titleBarHeight(*window);
    const QPointF middle = desktop::screens::toQt(centre);
    // move() places the frame where a window manager draws one; offscreen
    // it places the content, under the painted bar.
    const double top = middle.y() - (content.height() + bar) / 2.0
                       + (desktop::backend() == desktop::Backend::sim ? bar : 0);
    window->move(QPoint(int(std::lround(middle.x() - content.width() / 2.0)), int(std::lround(top))));
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace quillmere::SelfTest::ShotsPageWindow
