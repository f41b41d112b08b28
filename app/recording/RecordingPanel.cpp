#include "app/recording/RecordingPanel.h"

#include "app/base/L.h"
#include "app/recording/RecordingState.h"
#include "core/capture/RecordingPlan.h"
#include "platform/desktop/SymbolImages.h"
#include "platform/desktop/SystemFont.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantAnimation>

namespace quillmere {
namespace {

constexpr int rowHeight = 44;

QFont uiFont(double pixels, double weight)
{
    QFont font = desktop::SystemFont::font(pixels, weight);
    font.setPixelSize(static_cast<int>(pixels + 0.5));
    return font;
}

class Dot final : public QWidget {
public:
    Dot() { setFixedSize(10, 10); }
    QColor colour = Qt::red;
    double opacity = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(rect());
    }
};

// Symbols in white, to stand on the dark capsule.
QIcon symbol(const char* name)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(desktop::symbolImage(name, QSize(28, 28), Qt::white)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(desktop::symbolImage(name, QSize(28, 28), QColor(255, 255, 255, 90))), QIcon::Disabled);
    return icon;
}

QToolButton* iconButton(const char* name)
{
    auto* button = new QToolButton;
    button->setIcon(symbol(name));
    button->setIconSize(QSize(14, 14));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

RecordingPanel::RecordingPanel(RecordingState& state, Actions actions)
    : state_(state), actions_(std::move(actions))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 11, 16, 11); // 14 + 2 on the sides, 9 + 2 above and below
    row->setSpacing(12);

    auto* group = new QHBoxLayout;
    group->setSpacing(7);
    auto* dot = new Dot;
    dot_ = dot;
    status_ = new QLabel;
    status_->setFont(uiFont(13, 0.3));
    status_->setMinimumWidth(52);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gifMark_ = new QLabel(L("GIF"));
    gifMark_->setFont(uiFont(9.5, 0.56));
    gifMark_->setContentsMargins(5, 2, 5, 2);
    gifMark_->setStyleSheet(QStringLiteral("background: rgba(255,255,255,46); border-radius: 4px; color: white;"));
    gifMark_->setVisible(state_.gif());
    group->addWidget(dot);
    group->addWidget(status_);
    group->addWidget(gifMark_);
    row->addLayout(group);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(18);
    divider->setStyleSheet(QStringLiteral("color: rgba(255,255,255,60);"));
    row->addWidget(divider);

    pause_ = iconButton("pause.fill");
    pause_->setFixedWidth(24);
    stop_ = iconButton("stop.fill");
    stop_->setText(L("Stop"));
    stop_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    stop_->setToolTip(L("Stop and keep the recording"));
    cancel_ = iconButton("xmark");
    cancel_->setToolTip(L("Cancel: throw the recording away"));
    for (QToolButton* button : {pause_, stop_, cancel_}) {
        button->setStyleSheet(QStringLiteral("QToolButton { color: white; } QToolButton:disabled { color: rgba(255,255,255,90); }"));
        row->addWidget(button);
    }
    connect(pause_, &QToolButton::clicked, this, [this] { actions_.pause(); });
    connect(stop_, &QToolButton::clicked, this, [this] { actions_.stop(); });
    connect(cancel_, &QToolButton::clicked, this, [this] { actions_.cancel(); });
    status_->setStyleSheet(QStringLiteral("color: white;"));

    // The dot breathes while recording.
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(1.0);
    pulse_->setKeyValueAt(0.5, 0.35);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(1600);
    pulse_->setEasingCurve(QEasingCurve::InOutSine);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        auto* d = static_cast<Dot*>(dot_);
        const bool steady = state_.countdown().has_value() || state_.paused();
        d->opacity = steady ? 1.0 : value.toDouble();
        d->update();
    });
    connect(&state_, &RecordingState::changed, this, &RecordingPanel::refresh);
    refresh();
    setFixedHeight(rowHeight + 4);
    pulse_->start();
}

QString RecordingPanel::status() const
{
    if (state_.finishing())
        return state_.gif() ? L("Making GIF…") : L("Saving…");
    if (!state_.countdown())
        return QString::fromStdString(RecordingPlan::timecode(state_.elapsed()));
    return L("in %d…", *state_.countdown());
}

void RecordingPanel::refresh()
{
    status_->setText(status());
    auto* d = static_cast<Dot*>(dot_);
    d->colour = state_.paused() ? QColor(255, 149, 0) : QColor(255, 59, 48);
    if (state_.countdown() || state_.paused())
        d->opacity = 1;
    d->update();
    pause_->setIcon(symbol(state_.paused() ? "play.fill" : "pause.fill"));
    pause_->setToolTip(state_.paused() ? L("Resume") : L("Pause"));
    pause_->setEnabled(!state_.countdown() && !state_.finishing());
    stop_->setEnabled(!state_.finishing());
    cancel_->setEnabled(!state_.finishing());
}

void RecordingPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(2, 2, -2, -2);
    const double radius = capsule.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 44, 235));
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 31), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

void RecordingPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Shaped to the capsule: no black corners without a compositor.
    QPainterPath path;
    const QRectF capsule = QRectF(rect()).adjusted(2, 2, -2, -2);
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    if (QWidget* top = window())
        top->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// Dragged by its background.
void RecordingPanel::mousePressEvent(QMouseEvent* event)
{
    dragOffset_ = event->globalPosition().toPoint() - window()->pos();
    QWidget::mousePressEvent(event);
}

void RecordingPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        window()->move(event->globalPosition().toPoint() - dragOffset_);
}

} // namespace quillmere
