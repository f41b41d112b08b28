#include "app/capture/PinView.h"

#include "app/capture/PinnedImage.h"
#include "app/capture/PreviewButton.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Workspace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

namespace quillmere {

PinView::PinView(const QImage& image, PinnedImage& owner)
    : image_(image)
    , owner_(&owner)
{
    setFocusPolicy(Qt::ClickFocus);
    // The pointer turns into a hand over what a click acts on.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PinView::highlight(bool on)
{
    if (highlighted_ == on)
        return;
    highlighted_ = on;
    update();
}

void PinView::setTextHighlights(bool on)
{
    textHighlights_ = on;
    update();
}

QRectF PinView::viewRect(double x, double y, double width, double height) const
{
    const double sx = image_.width() > 0 ? double(this->width()) / image_.width() : 1;
    const double sy = image_.height() > 0 ? double(this->height()) / image_.height() : 1;
    return {x * sx, y * sy, width * sx, height * sy};
}

std::optional<std::size_t> PinView::wordAt(QPointF point) const
{
    const auto& text = owner_ ? owner_->analysis() : std::nullopt;
    if (!text)
        return std::nullopt;
    const QPointF at = pictureAt(point);
    return text->wordAt(at.x(), at.y());
}

QPointF PinView::pictureAt(QPointF point) const
{
    const double sx = width() > 0 ? double(image_.width()) / width() : 1;
    const double sy = height() > 0 ? double(image_.height()) / height() : 1;
    return {point.x() * sx, point.y() * sy};
}

void PinView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRectF(rect()), image_);
    const std::optional<LiveText>* text = owner_ ? &owner_->analysis() : nullptr;
    if (text && *text) {
        const QColor accent = palette().color(QPalette::Highlight);
        const auto mark = [&](std::size_t index, QColor fill) {
            const PixelRect& box = (*text)->words[index].box;
            painter.fillRect(viewRect(box.x, box.y, box.width, box.height), fill);
        };
        if (textHighlights_) {
            QColor fill = accent;
            fill.setAlphaF(0.18f);
            for (std::size_t i = 0; i < (*text)->words.size(); ++i)
                mark(i, fill);
        }
        QColor chosen = accent;
        chosen.setAlphaF(0.35f);
        for (std::size_t index : selected_)
            if (index < (*text)->words.size())
                mark(index, chosen);
        // What a click acts on is underlined as a link is, in one stroke
        // along each of its lines.
        painter.setPen(QPen(accent, 1.5));
        const auto underline = [&](const QRectF& run) {
            painter.drawLine(QPointF(run.left(), run.bottom() + 1), QPointF(run.right(), run.bottom() + 1));
        };
        for (const LiveText::Data& data : (*text)->data) {
            std::optional<QRectF> run;
            std::optional<int> line;
            for (std::size_t index : data.words) {
                if (index >= (*text)->words.size())
                    continue;
                const LiveText::Word& word = (*text)->words[index];
                const QRectF box = viewRect(word.box.x, word.box.y, word.box.width, word.box.height);
                if (run && line == word.line) {
                    run = run->united(box);
                    continue;
                }
                if (run)
                    underline(*run);
                run = box;
                line = word.line;
            }
            if (run)
                underline(*run);
        }
    }
    QPen pen = highlighted_ ? QPen(palette().color(QPalette::Highlight), 2) : QPen(QColor::fromRgbF(1, 1, 1, 0.4f), 1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = pen.widthF() / 2;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

void PinView::mousePressEvent(QMouseEvent* event)
{
    if (!owner_)
        return;
    if (event->button() == Qt::RightButton) {
        QWidget::mousePressEvent(event); // the context menu follows
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    FloatingPanel& panel = owner_->panel();
    panel.makeKey();
    setFocus(Qt::MouseFocusReason);
    anchorWord_ = wordAt(event->position());
    pressedData_ = anchorWord_ ? owner_->analysis()->dataOf(*anchorWord_) : std::nullopt;
    pressedIn_ = event->position();
    if (anchorWord_) {
        selected_ = {*anchorWord_};
    } else if (!selected_.empty()) {
        selected_.clear();
    }
    update();
    pressedAt_ = event->globalPosition().toPoint();
    panelAt_ = panel.pos();
    moving_ = false;
}

void PinView::mouseMoveEvent(QMouseEvent* event)
{
    if (!owner_)
        return;
    if (event->buttons() == Qt::NoButton) {
        const auto word = wordAt(event->position());
        if (word && owner_->analysis()->dataOf(*word))
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        return;
    }
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    if (anchorWord_) {
        const auto& text = owner_->analysis();
        const QPointF at = pictureAt(event->position());
        if (const auto word = text ? text->wordAt(at.x(), at.y()) : std::nullopt) {
            selected_ = text->span(*anchorWord_, *word);
            update();
        }
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - *pressedAt_;
    FloatingPanel& panel = owner_->panel();
    if (!moving_) {
        // Only past the drag distance, so the presses of a double click stay clicks.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        moving_ = true;
        if (desktop::backend() == desktop::Backend::live && panel.windowHandle()
            && panel.windowHandle()->startSystemMove()) {
            pressedAt_.reset();
            return;
        }
    }
    // No window manager to move it: follow the pointer ourselves.
    panel.move(panelAt_ + delta);
}

void PinView::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<std::size_t> pressed = std::exchange(pressedData_, std::nullopt);
    pressedAt_.reset();
    moving_ = false;
    if (!owner_ || event->button() != Qt::LeftButton || !pressed)
        return;
    // A click, not a drag that selects: released on the same data, near the press.
    const auto word = wordAt(event->position());
    const auto& text = owner_->analysis();
    if (!word || text->dataOf(*word) != pressed
        || (event->position() - pressedIn_).manhattanLength() >= QApplication::startDragDistance())
        return;
    selected_.clear();
    update();
    act(text->data[*pressed]);
}

void PinView::act(const LiveText::Data& data)
{
    if (data.opens()) {
        desktop::Workspace::shared().open(QUrl(QString::fromStdString(data.value)));
        return;
    }
    desktop::Pasteboard::general().setString(data.value);
    Toast::show(lookedUp(QStringLiteral("Copied")), QStringLiteral("doc.on.doc"));
}

void PinView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && owner_) {
        pressedAt_.reset();
        owner_->close();
    }
}

void PinView::wheelEvent(QWheelEvent* event)
{
    if (!owner_)
        return;
    // Precise deltas (touchpads) come in pixels, wheel mice in notches.
    const double by = !event->pixelDelta().isNull() ? event->pixelDelta().y() * 0.004
                                                    : event->angleDelta().y() / 120.0 * 0.04;
    if (by != 0)
        owner_->resize(by);
    event->accept();
}

bool PinView::copySelection()
{
    const auto& text = owner_ ? owner_->analysis() : std::nullopt;
    if (!text || selected_.empty())
        return false;
    desktop::Pasteboard::general().setString(text->text(selected_));
    return true;
}

void PinView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && owner_) {
        owner_->close();
        return;
    }
    if (event->matches(QKeySequence::Copy) && copySelection())
        return;
    QWidget::keyPressEvent(event);
}

void PinView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!owner_)
        return;
    QMenu* menu = owner_->menu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PinView::selectWords(std::vector<std::size_t> words)
{
    selected_ = std::move(words);
    update();
}

} // namespace quillmere
