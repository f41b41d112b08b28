#include "app/scrolling/ScrollingCapturePanel.h"

#include "app/base/L.h"
#include "app/clipboard/Paster.h"
#include "app/kit/TabularFigures.h"
#include "app/scrolling/ScrollingCaptureState.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/SystemFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmere {

namespace {

// Weights on the platform's scale.
constexpr double semibold = 0.3;
constexpr double medium = 0.23;
constexpr double regular = 0;
// The material's margin, so its outer stroke is not cut.
constexpr int outside = 2;
constexpr double cornerRadius = 12;

void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QPushButton* smallButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFont(desktop::SystemFont::font(11, regular, button));
    button->setFocusPolicy(Qt::NoFocus); // the panel never takes the keyboard
    return button;
}

} // namespace

ScrollingCapturePanel::Texts ScrollingCapturePanel::texts(const ScrollingCaptureState& state, bool mayPostEvents)
{
    Texts texts;
    texts.first = state.points() != 0 ? L("%d pt captured", state.points()) : L("Scroll up or down to capture");
    if (!state.lost() || state.autoScrolling()) {
        texts.second = state.autoScrolling() ? L("Scrolling… stops at the end") : L("esc cancels");
    } else {
        texts.second = L("Too fast: scroll back a little");
        texts.warning = true;
    }
    texts.button = state.autoScrolling() ? L("Stop") : L("Auto Scroll");
    texts.symbol = state.autoScrolling() ? QStringLiteral("pause.fill") : QStringLiteral("arrow.down.to.line");
    texts.help = mayPostEvents ? L("Let Quillmere scroll the area to the end")
                               : L("Needs the Accessibility permission to scroll for you");
    return texts;
}

ScrollingCapturePanel::ScrollingCapturePanel(const ScrollingCaptureState& state, std::function<void()> onAuto,
    std::function<void()> onDone, std::function<void()> onCancel)
    : state_(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14 + outside, 10 + outside, 14 + outside, 10 + outside);
    row->setSpacing(12);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    // Figures of one width: the count grows while the user scrolls, and the
    // words after it keep still.
    first_ = new TabularLabel(this);
    first_->setObjectName("first");
    first_->setFont(desktop::SystemFont::font(12.5, semibold, first_));
    second_ = new QLabel(this);
    second_->setObjectName("second");
    for (QLabel* label : {first_, second_}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(150);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lines->addWidget(label);
    }
    row->addLayout(lines);

    auto_ = smallButton(QString(), this);
    auto_->setObjectName("auto");
    cancel_ = smallButton(L("Cancel"), this);
    cancel_->setObjectName("cancel");
    done_ = smallButton(L("Done"), this);
    done_->setObjectName("done");
    done_->setDefault(true);
    row->addWidget(auto_);
    row->addWidget(cancel_);
    row->addWidget(done_);

    connect(auto_, &QPushButton::clicked, this, [onAuto = std::move(onAuto)] { onAuto(); });
    connect(done_, &QPushButton::clicked, this, [onDone = std::move(onDone)] { onDone(); });
    connect(cancel_, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] { onCancel(); });
    connect(&state, &ScrollingCaptureState::changed, this, &ScrollingCapturePanel::refresh);
    refresh();
}

void ScrollingCapturePanel::refresh()
{
    const Texts now = texts(state_, Paster::mayPostKeys());
    first_->setText(now.first);
    second_->setText(now.second);
    second_->setFont(desktop::SystemFont::font(10.5, now.warning ? medium : regular, second_));
    setTextColor(second_, now.warning ? QColor(255, 149, 0) : palette().color(QPalette::PlaceholderText));
    auto_->setText(now.button);
    auto_->setIcon(desktop::systemSymbol(now.symbol.toStdString()));
    auto_->setToolTip(now.help);
    // The panel keeps the size it was shown at; longer texts widen the lines.
    if (QWidget* window = this->window(); window != this && window->isVisible())
        window->resize(window->size().expandedTo(sizeHint()));
}

void ScrollingCapturePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF material = QRectF(rect()).adjusted(outside, outside, -outside, -outside);
    QPainterPath shape;
    shape.addRoundedRect(material, cornerRadius, cornerRadius);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.94f);
    painter.fillPath(shape, fill);
    // The inside border: a hairline of white over the material's edge.
    QPainterPath inner;
    inner.addRoundedRect(material.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 31), 1));
    painter.drawPath(inner);
}

} // namespace quillmere
