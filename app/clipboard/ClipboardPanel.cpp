#include "app/clipboard/ClipboardPanel.h"

#include "platform/desktop/WindowTraits.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace quillmere {

namespace {

QPainterPath rounded(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, ClipboardPanel::cornerRadius, ClipboardPanel::cornerRadius);
    return path;
}

} // namespace

ClipboardPanel::ClipboardPanel()
    : FloatingPanel(contentSize)
{
    setObjectName(QStringLiteral("clipboardPanel"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setLevel(modalPanelLevel);
    setHasShadow(true);
    desktop::markOnAllDesktops(this);
}

void ClipboardPanel::paintEvent(QPaintEvent*)
{
    // Opaque: without a compositing manager a translucent window shows black
    // corners, and the mask cuts them off either way.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(QRectF(rect())), palette().color(QPalette::Window));
}

void ClipboardPanel::resizeEvent(QResizeEvent* event)
{
    FloatingPanel::resizeEvent(event);
    setMask(QRegion(rounded(QRectF(rect())).toFillPolygon().toPolygon()));
}

void ClipboardPanel::mousePressEvent(QMouseEvent* event)
{
    FloatingPanel::mousePressEvent(event);
    // Only presses no control took reach the panel: its background moves it.
    if (event->button() == Qt::LeftButton)
        if (QWindow* window = windowHandle())
            window->startSystemMove();
}

} // namespace quillmere
