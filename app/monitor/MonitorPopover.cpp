#include "app/monitor/MonitorPopover.h"

#include "app/base/QuillmereLocale.h"
#include "app/monitor/MonitorPanel.h"
#include "platform/desktop/Screens.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

namespace {
// Between the menu bar item and the popover's top edge.
constexpr int gap = 4;
} // namespace

MonitorPopover::MonitorPopover(SystemMonitor& monitor, Localization& localization, desktop::Workspace& workspace)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , panel_(new MonitorPanel(monitor, localization, workspace, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    // The window follows the panel's size as its sections come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QPointer<MonitorPanel> panel(panel_);
    QuillmereLocale::apply(this, localization, [panel] {
        if (panel)
            panel->refresh();
    });
}

void MonitorPopover::show(const desktop::Rect& anchor)
{
    panel_->refresh();
    adjustSize();
    place(anchor);
    shown_ = true;
    QWidget::show();
    raise();
    activateWindow();
}

void MonitorPopover::place(const desktop::Rect& anchor)
{
    const QPointF bottom = desktop::screens::toQt(desktop::Point{anchor.midX(), anchor.minY()});
    QRect frame(QPoint(), size());
    frame.moveTop(static_cast<int>(std::lround(bottom.y())) + gap);
    frame.moveLeft(static_cast<int>(std::lround(bottom.x() - frame.width() / 2.0)));
    if (const QScreen* screen = QGuiApplication::screenAt(bottom.toPoint())) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
}

void MonitorPopover::performClose()
{
    if (isVisible())
        close();
}

void MonitorPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!shown_)
        return;
    shown_ = false;
    emit closed();
}

} // namespace quillmere
