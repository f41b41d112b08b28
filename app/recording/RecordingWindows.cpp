#include "app/recording/RecordingWindows.h"

#include "app/kit/FloatingPanel.h"
#include "app/recording/RecordingPanel.h"
#include "app/recording/RecordingState.h"
#include "platform/desktop/SystemFont.h"
#include "platform/desktop/WindowTraits.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillmere {
namespace {

constexpr double borderOutset = 3;
constexpr double countdownSide = 150;

std::unique_ptr<FloatingPanel> statusWindow(QSize size, bool clickThrough)
{
    auto window = std::make_unique<FloatingPanel>(size);
    window->setLevel(FloatingPanel::statusLevel);
    window->setHasShadow(false);
    window->setIgnoresMouseEvents(clickThrough);
    desktop::markOnAllDesktops(window.get());
    return window;
}

// A view that redraws whenever the recording's state changes.
class StateView : public QWidget {
public:
    explicit StateView(RecordingState& state) : state_(state)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        connect(&state_, &RecordingState::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    RecordingState& state_;
};

class BorderView final : public StateView {
public:
    using StateView::StateView;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool counting = state_.countdown().has_value();
        painter.setOpacity(counting ? 0.6 : 0.9);
        QPen pen(state_.paused() ? QColor(255, 149, 0) : QColor(255, 59, 48), 2);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        if (counting)
            pen.setDashPattern({3.5, 2.0}); // 7 on, 4 off at a width of 2
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }

    void resizeEvent(QResizeEvent*) override
    {
        // Only the frame line is part of the window.
        const QRegion outer(rect());
        window()->setMask(outer.subtracted(QRegion(rect().adjusted(2, 2, -2, -2))));
    }
};

class CountdownView final : public StateView {
public:
    using StateView::StateView;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(8, 8, -8, -8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(disc);
        if (!state_.countdown())
            return;
        QFont font = desktop::SystemFont::font(72, 0.4);
        font.setPixelSize(72);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(disc, Qt::AlignCenter, QString::number(*state_.countdown()));
    }

    void resizeEvent(QResizeEvent*) override
    {
        window()->setMask(QRegion(rect().adjusted(8, 8, -8, -8), QRegion::Ellipse));
    }
};

} // namespace

std::unique_ptr<FloatingPanel> makeBorderWindow(const desktop::Rect& area, RecordingState& state)
{
    const desktop::Rect frame{{area.minX() - borderOutset, area.minY() - borderOutset},
        {area.size.width + 2 * borderOutset, area.size.height + 2 * borderOutset}};
    auto window = statusWindow(QSize(int(std::lround(frame.size.width)), int(std::lround(frame.size.height))), true);
    window->setContentView(new BorderView(state));
    window->setFrameOrigin(frame.origin);
    return window;
}

std::unique_ptr<FloatingPanel> makeCountdownWindow(const desktop::Rect& on, RecordingState& state)
{
    auto window = statusWindow(QSize(int(countdownSide), int(countdownSide)), true);
    window->setContentView(new CountdownView(state));
    window->setFrameOrigin({on.midX() - countdownSide / 2, on.midY() - countdownSide / 2});
    return window;
}

std::unique_ptr<FloatingPanel> makePanelWindow(RecordingPanel* view)
{
    const QSize size = view->sizeHint().expandedTo(view->minimumSizeHint());
    auto window = statusWindow(size, false);
    window->setHasShadow(true);
    window->setContentView(view);
    window->resize(size);
    return window;
}

} // namespace quillmere
