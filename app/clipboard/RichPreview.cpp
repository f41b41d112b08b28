#include "app/clipboard/RichPreview.h"

#include "app/clipboard/RichText.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace quillmere {

namespace {

// Every character's size times the factor, once, so the layout is made for
// the zoomed text.
void scale(QTextDocument& document, double zoom)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const double points = format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
            format.setFontPointSize(points * zoom);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

bool sameText(const QTextDocument& a, const QTextDocument& b)
{
    return a.characterCount() == b.characterCount() && a.toPlainText() == b.toPlainText() && a.toHtml() == b.toHtml();
}

} // namespace

RichTextView::RichTextView(double zoom, QWidget* parent) : QTextEdit(parent), zoom_(zoom)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Light in every theme: the card is white.
    QPalette light = palette();
    light.setColor(QPalette::Base, Qt::transparent);
    light.setColor(QPalette::Window, Qt::transparent);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Link, QColor(0, 102, 204));
    light.setColor(QPalette::Highlight, QColor(179, 215, 255));
    light.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(light);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setViewportMargins(14, 12, 14, 12);
}

void RichTextView::wheelEvent(QWheelEvent* event)
{
    if ((event->modifiers() & Qt::ControlModifier) && zoom_ == 1.0) {
        // Scrolls instead of zooming an actual-size preview.
        QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers() & ~Qt::ControlModifier, event->phase(),
                          event->inverted(), event->source());
        QAbstractScrollArea::wheelEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::wheelEvent(event);
}

RichPreview::RichPreview(Localization& localization, double zoom, QWidget* parent)
    : QWidget(parent), localization_(localization), zoom_(zoom), view_(new RichTextView(zoom)), summary_(new QLabel)
{
    auto* layout = new QVBoxLayout(this);
    // Room for the card's shadow.
    layout->setContentsMargins(shadowRadius / 2, 0, shadowRadius / 2, 0);
    layout->setSpacing(8 + shadowDrop);
    layout->addWidget(view_, 1);
    QFont small = summary_->font();
    small.setPixelSize(11);
    summary_->setFont(small);
    summary_->setForegroundRole(QPalette::PlaceholderText);
    summary_->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(summary_);
}

RichPreview::~RichPreview()
{
    view_->setDocument(nullptr);
}

void RichPreview::setText(std::unique_ptr<QTextDocument> text)
{
    if (!text)
        text = std::make_unique<SealedTextDocument>();
    if (text_ && sameText(*text_, *text))
        return;
    summary_->setText(richSummary(*text, localization_));
    if (zoom_ != 1.0)
        scale(*text, zoom_);
    text->setDocumentMargin(0);
    text->setParent(nullptr);
    view_->setDocument(text.get());
    text_ = std::move(text);
}

void RichPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = view_->geometry();
    // A soft shadow: rings of falling opacity below and around the card.
    for (int ring = shadowRadius; ring > 0; --ring) {
        QPainterPath path;
        path.addRoundedRect(card.adjusted(-ring / 2.0, -ring / 2.0 + shadowDrop, ring / 2.0, ring / 2.0 + shadowDrop),
                            cornerRadius + ring / 2.0, cornerRadius + ring / 2.0);
        painter.fillPath(path, QColor(0, 0, 0, int(0.35 * 255 / shadowRadius * (shadowRadius - ring + 1) / shadowRadius)));
    }
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(shape, Qt::white);
}

} // namespace quillmere
