#include "app/capture/CapturePreview.h"

#include "app/capture/PreviewView.h"
#include "app/kit/FloatingPanel.h"
#include "core/capture/CaptureGeometry.h"

#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

CapturePreview::Timing timing;

constexpr double fitWidth = 240;
constexpr double fitHeight = 170;
constexpr double margin = 20;
constexpr double stackStep = 190;

QPropertyAnimation* fade(FloatingPanel& panel, double to, std::chrono::milliseconds duration)
{
    auto* animation = new QPropertyAnimation(&panel, "windowOpacity", &panel);
    animation->setDuration(int(duration.count()));
    animation->setStartValue(panel.windowOpacity());
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace

QSize CapturePreview::panelSize(QSizeF pointSize, int quickButtons, int rows)
{
    const Size fittedSize = CaptureGeometry::fit({pointSize.width(), pointSize.height()}, {fitWidth, fitHeight});
    const double width = std::max({fittedSize.width, 30.0 * (quickButtons + 1) + 44, 200.0});
    const double height = std::max({fittedSize.height, 34.0 * rows + 36, 90.0});
    return {int(std::lround(width)), int(std::lround(height))};
}

void CapturePreview::setTiming(Timing newTiming)
{
    timing = newTiming;
}

CapturePreview::CapturePreview(const QImage& image, double scale, std::optional<std::filesystem::path> fileURL,
                               std::optional<QString> badge, Rows rows, std::vector<PreviewButton> quick,
                               std::function<void()> close, std::function<void()> doubleClick)
{
    const double pixelsPerPoint = scale > 0 ? scale : 1;
    QImage picture = image;
    picture.setDevicePixelRatio(pixelsPerPoint);
    const QSize size = panelSize(picture.deviceIndependentSize(), int(quick.size()), int(rows.size()));
    panel_ = new FloatingPanel(size);
    panel_->setObjectName("capturePreview");
    extras_ = new PreviewExtras(std::move(quick));
    extras_->setParent(panel_);

    QPointer<CapturePreview> self(this);
    PreviewView::Content content{
        std::move(picture),
        std::move(fileURL),
        std::move(rows),
        std::move(badge),
        [self, close = std::move(close)] {
            if (close)
                close();
            if (self)
                self->dismiss();
        },
        std::move(doubleClick),
        [self](bool hovering) {
            if (self)
                self->setHovering(hovering);
        },
    };
    view_ = new PreviewView(std::move(content), *extras_);
    panel_->setContentView(view_);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!hovering_)
            dismiss();
    });
}

CapturePreview::CapturePreview(const QImage& image, double scale, std::optional<std::filesystem::path> fileURL,
                               PreviewActions actions)
    : CapturePreview(image, scale, std::move(fileURL), std::nullopt,
                     Rows{{{QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), actions.copy},
                           {QStringLiteral("Save"), QStringLiteral("square.and.arrow.down"), actions.save}},
                          {{QStringLiteral("Annotate"), QStringLiteral("pencil.tip.crop.circle"), actions.annotate},
                           {QStringLiteral("Pin (screenshot)"), QStringLiteral("pin"), actions.pin}}},
                     std::move(actions.quick), actions.close, actions.annotate)
{
}

CapturePreview::~CapturePreview()
{
    // A fading panel finishes its fade and then goes by itself.
    if (panel_ && !fading_)
        delete panel_.data();
}

void CapturePreview::show(const desktop::Screen& screen, int stackIndex)
{
    if (!panel_ || dismissed_)
        return;
    const desktop::Rect& visible = screen.visibleFrame;
    const double height = panel_->height();
    const double y = std::min(visible.minY() + margin + stackStep * stackIndex, visible.maxY() - height - margin);
    panel_->setFrameOrigin({visible.minX() + margin, y});
    panel_->setWindowOpacity(0);
    panel_->orderFrontRegardless();
    fade(*panel_, 1, timing.fadeIn);
    restartTimer();
}

void CapturePreview::restartTimer()
{
    timer_.stop();
    if (!dismissed_)
        timer_.start(timing.lifetime);
}

void CapturePreview::setHovering(bool hovering)
{
    hovering_ = hovering;
    if (!hovering)
        restartTimer();
}

void CapturePreview::dismiss()
{
    timer_.stop();
    if (!dismissed_) {
        dismissed_ = true;
        if (panel_) {
            fading_ = true;
            QPointer<CapturePreview> self(this);
            FloatingPanel* panel = panel_;
            QObject::connect(fade(*panel_, 0, timing.fadeOut), &QPropertyAnimation::finished, panel, [self, panel] {
                panel->orderOut();
                if (self)
                    self->fading_ = false;
                else
                    panel->deleteLater();
            });
        }
    }
    if (auto close = std::move(onClose)) {
        onClose = nullptr;
        close();
    }
}

} // namespace quillmere
