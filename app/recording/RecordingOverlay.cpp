#include "app/recording/RecordingOverlay.h"

#include "app/base/Localization.h"
#include "app/base/ShortcutText.h"
#include "app/kit/FloatingPanel.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/SystemFont.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/WindowTraits.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quillmere {
namespace {

constexpr int overlayLevel = 26;
constexpr double ringRadius = 22;
constexpr double pillHeight = 44;
constexpr double pillBottom = 28;

QFont keyFont()
{
    QFont font = desktop::SystemFont::font(22, 0.3);
    font.setPixelSize(22);
    return font;
}

double textWidth(const QString& text)
{
    return QFontMetricsF(keyFont()).horizontalAdvance(text);
}

KeystrokeLog::Modifiers modifiersOf(desktop::ModifierFlags flags)
{
    KeystrokeLog::Modifiers m;
    if (flags & desktop::modifier::control)
        m.rawValue |= KeystrokeLog::Modifiers::control;
    if (flags & desktop::modifier::option)
        m.rawValue |= KeystrokeLog::Modifiers::option;
    if (flags & desktop::modifier::shift)
        m.rawValue |= KeystrokeLog::Modifiers::shift;
    if (flags & desktop::modifier::command)
        m.rawValue |= KeystrokeLog::Modifiers::command;
    return m;
}

} // namespace

OverlayView::OverlayView(QSize size, Timers& timers, bool reduceMotion)
    : timers_(timers), reduceMotion_(reduceMotion), animation_(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(size);
    animation_->setInterval(16);
    connect(animation_, &QTimer::timeout, this, [this] {
        reshape();
        update();
    });
}

void OverlayView::ripple(QPointF at, QColor colour)
{
    auto ring = std::make_shared<Ripple>(Ripple{at, colour, timers_.now(), {}});
    std::weak_ptr<Ripple> weak = ring;
    const auto life = std::chrono::milliseconds(static_cast<int>((rippleDuration() + 0.05) * 1000));
    ring->removal = timers_.after(life, [this, weak] {
        std::erase_if(ripples_, [&](const auto& r) { return r == weak.lock(); });
        if (ripples_.empty())
            animation_->stop();
        reshape();
        update();
    });
    ripples_.push_back(std::move(ring));
    animation_->start();
    reshape();
    update();
}

QString OverlayView::fitting(const std::vector<std::string>& chunks) const
{
    std::vector<QString> kept;
    for (const std::string& chunk : chunks)
        kept.push_back(QString::fromStdString(chunk));
    const auto joined = [&] {
        QStringList list(kept.begin(), kept.end());
        return list.join(QStringLiteral("  "));
    };
    while (kept.size() > 1 && textWidth(joined()) + 36 > width() - 40)
        kept.erase(kept.begin());
    return joined();
}

QRectF OverlayView::pillRect() const
{
    if (keysText_.isEmpty())
        return {};
    const double w = std::min(textWidth(keysText_) + 36, double(width()) - 40);
    return {(width() - w) / 2, height() - pillBottom - pillHeight, w, pillHeight};
}

void OverlayView::setKeys(const QString& text)
{
    keysText_ = text;
    reshape();
    update();
}

void OverlayView::reshape()
{
    QRegion shape;
    const double now = timers_.now();
    for (const auto& ring : ripples_) {
        const double t = std::clamp((now - ring->start) / rippleDuration(), 0.0, 1.0);
        const double radius = ringRadius * (0.4 + t) + 2;
        shape += QRegion(QRectF(ring->at.x() - radius, ring->at.y() - radius, 2 * radius, 2 * radius).toAlignedRect(),
            QRegion::Ellipse);
    }
    if (const QRectF pill = pillRect(); !pill.isEmpty()) {
        QPainterPath path;
        path.addRoundedRect(pill, 12, 12);
        shape += QRegion(path.toFillPolygon().toPolygon());
    }
    // Nothing drawn: nothing of the window shows (an empty mask would mean no mask).
    if (shape.isEmpty())
        shape = QRegion(-2, -2, 1, 1);
    if (QWidget* top = window())
        top->setMask(shape);
}

void OverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double now = timers_.now();
    for (const auto& ring : ripples_) {
        const double t = std::clamp((now - ring->start) / rippleDuration(), 0.0, 1.0);
        const double eased = 1 - (1 - t) * (1 - t); // ease out
        const double scale = 0.4 + eased;
        painter.setOpacity(1 - eased);
        QColor fill = ring->colour;
        fill.setAlphaF(0.35);
        painter.setBrush(fill);
        painter.setPen(QPen(ring->colour, 3 * scale));
        painter.drawEllipse(ring->at, ringRadius * scale, ringRadius * scale);
    }
    painter.setOpacity(1);
    if (const QRectF pill = pillRect(); !pill.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 184));
        painter.drawRoundedRect(pill, 12, 12);
        painter.setPen(Qt::white);
        painter.setFont(keyFont());
        painter.drawText(QRectF(pill.x(), pill.y() + 7, pill.width(), 30), Qt::AlignCenter, keysText_);
    }
}

RecordingOverlay::RecordingOverlay(desktop::Rect frame, Options options, Timers& timers, bool reduceMotion)
    : options_(options), timers_(timers), log_(4, keyWords(Localization::shared()))
{
    const QSize size(static_cast<int>(std::lround(frame.size.width)), static_cast<int>(std::lround(frame.size.height)));
    window_ = std::make_unique<FloatingPanel>(size);
    window_->setLevel(overlayLevel);
    window_->setHasShadow(false);
    window_->setIgnoresMouseEvents(true);
    desktop::markOnAllDesktops(window_.get());
    view_ = new OverlayView(size, timers, reduceMotion);
    window_->setContentView(view_);
    window_->setFrameOrigin(frame.origin);
}

RecordingOverlay::~RecordingOverlay()
{
    stop();
}

QWidget* RecordingOverlay::window() const
{
    return window_.get();
}

int RecordingOverlay::monitorCount() const
{
    return (pointer_ ? 1 : 0) + (keys_ ? 1 : 0) + (localKeys_ ? 1 : 0);
}

void RecordingOverlay::start()
{
    window_->orderFrontRegardless();
    view_->setKeys(view_->keysText()); // shapes the window before it is seen
    if (options_.clicks) {
        pointer_ = std::make_unique<desktop::GlobalPointerMonitor>(nullptr,
            [this](desktop::Point at, desktop::PointerButton button) {
                showClick(at, button == desktop::PointerButton::right);
            });
    }
    if (options_.keys) {
        const auto onKey = [this](const desktop::KeyEvent& event) {
            if (event.isDown())
                show(event.keyCode, event.charactersIgnoringModifiers, modifiersOf(event.modifiers));
        };
        keys_ = std::make_unique<desktop::GlobalKeyMonitor>(onKey);
        localKeys_ = std::make_unique<desktop::LocalKeyMonitor>([onKey](const desktop::KeyEvent& event, QWidget*) {
            onKey(event);
            return false; // handed on unchanged
        });
    }
}

void RecordingOverlay::stop()
{
    pointer_.reset();
    keys_.reset();
    localKeys_.reset();
    fade_.reset();
    if (window_)
        window_->orderOut();
}

void RecordingOverlay::showClick(desktop::Point at, bool right)
{
    const desktop::Rect frame = window_->frame();
    const desktop::Point local{at.x - frame.minX(), at.y - frame.minY()};
    if (!desktop::Rect{{0, 0}, frame.size}.contains(local))
        return;
    view_->ripple(QPointF(local.x, frame.size.height - local.y), right ? QColor(10, 132, 255) : QColor(255, 214, 10));
}

void RecordingOverlay::show(int keyCode, const std::string& characters, KeystrokeLog::Modifiers modifiers)
{
    log_.add(keyCode, characters, modifiers, timers_.now());
    view_->setKeys(view_->fitting(log_.chunks()));
    fade_ = timers_.after(captionLife, [this] {
        log_.clear();
        view_->setKeys(QString());
    });
}

} // namespace quillmere
