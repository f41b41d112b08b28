#include "app/kit/FloatingPanel.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/WindowShape.h"
#include "platform/desktop/WindowTraits.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace quillmere {

FloatingPanel::FloatingPanel(QSize size)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    desktop::markNonActivating(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    resize(size);
}

void FloatingPanel::setHasShadow(bool shadow)
{
    hasShadow_ = shadow;
    setWindowFlag(Qt::NoDropShadowWindowHint, !shadow);
}

void FloatingPanel::setIgnoresMouseEvents(bool ignore)
{
    ignoresMouseEvents_ = ignore;
    setAttribute(Qt::WA_TransparentForMouseEvents, ignore);
    // Changing the widget's flags would hide a panel on screen; its window takes the flag in place.
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowTransparentForInput, ignore);
    else
        setWindowFlag(Qt::WindowTransparentForInput, ignore);
    // The flag resets the window's input shape to its whole size: shape it again.
    applyInputRegion(true);
}

void FloatingPanel::setHitRegion(const std::optional<QRegion>& region)
{
    hitRegion_ = region;
    applyInputRegion();
}

void FloatingPanel::setPaintedRegion(const std::optional<QRegion>& region)
{
    paintedRegion_ = region;
    applyPaintedRegion();
}

void FloatingPanel::applyInputRegion(bool again)
{
    const std::optional<QRegion> wanted = ignoresMouseEvents_ ? std::optional(QRegion()) : hitRegion_;
    // A panel never shaped keeps the window server's default.
    if (!appliedInput_ && !wanted)
        return;
    if (!again && appliedInput_ && *appliedInput_ == wanted)
        return;
    appliedInput_ = wanted;
    desktop::setInputRegion(this, wanted);
}

void FloatingPanel::applyPaintedRegion()
{
    // A panel that masks itself keeps its own mask.
    if (!paintedRegion_ || compositing_) {
        if (std::exchange(clipped_, false))
            clearMask();
        return;
    }
    if (!clipped_ || mask() != *paintedRegion_)
        setMask(*paintedRegion_);
    clipped_ = true;
}

void FloatingPanel::setContentView(QWidget* content)
{
    if (content_)
        content_->deleteLater();
    content_ = content;
    if (content)
        layout()->addWidget(content);
}

desktop::Rect FloatingPanel::frame() const
{
    return desktop::screens::fromQt(QRectF(geometry()));
}

void FloatingPanel::setFrameOrigin(desktop::Point origin)
{
    const QRect placed = desktop::screens::toQt(desktop::Rect{origin, {double(width()), double(height())}});
    move(placed.topLeft());
}

void FloatingPanel::orderFrontRegardless()
{
    // Some platforms (the offscreen one among them) hand activation to any
    // window shown; give it back so the key window stays where it was.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    show();
    if (desktop::backend() == desktop::Backend::live)
        raise(); // the offscreen platform keeps no stacking order

    if (QApplication::activeWindow() == this && previous && previous != this)
        previous->activateWindow();
}

void FloatingPanel::orderOut()
{
    hide();
}

void FloatingPanel::makeKey()
{
    // Made key before it first shows: its window must exist to take the flag.
    if (!windowHandle())
        create();
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    activateWindow();
}

void FloatingPanel::mousePressEvent(QMouseEvent* event)
{
    makeKey();
    QWidget::mousePressEvent(event);
}

void FloatingPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window may be new, and a compositing manager may have come or gone.
    compositing_ = desktop::compositing();
    applyInputRegion(true);
    applyPaintedRegion();
}

void FloatingPanel::hideEvent(QHideEvent* event)
{
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    QWidget::hideEvent(event);
}

} // namespace quillmere
