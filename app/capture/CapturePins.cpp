#include "app/capture/CapturePins.h"

#include "app/base/L.h"
#include "app/capture/CaptureController.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/PinnedImage.h"
#include "app/clipboard/ClipboardService.h"
#include "app/kit/BitmapImage.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Screens.h"

#include <QPointer>

#include <algorithm>

namespace quillmere {

CapturePins::CapturePins(CaptureController& controller)
    : controller_(controller)
{
}

CapturePins::~CapturePins()
{
    for (PinnedImage* pin : pins_)
        pin->onClose = nullptr;
}

PinnedImage& CapturePins::pin(const QImage& picture, double scale)
{
    auto* pin = new PinnedImage(picture, scale);
    pin->setParent(this);
    QPointer<CapturePins> self(this);
    pin->copy = [self](const QImage& shown) {
        const auto png = CaptureDelivery::pngOf(shown);
        if (!self || !png)
            return;
        if (ClipboardService* clipboard = self->controller_.clipboard())
            clipboard->copyImage(*png, std::nullopt);
        Toast::show(L("Copied"), QStringLiteral("checkmark.circle.fill"));
    };
    pin->save = [self](const QImage& shown) {
        const auto png = CaptureDelivery::pngOf(shown);
        if (self && png && self->saveWithPanel_)
            self->saveWithPanel_(*png);
    };
    pin->annotate = [self, scale](const QImage& shown) {
        if (self && self->controller_.delivery().annotator())
            self->controller_.delivery().annotator()(shown, scale, std::nullopt);
    };
    QPointer<PinnedImage> weak(pin);
    pin->onClose = [self, weak] {
        if (!self || !weak)
            return;
        auto& list = self->pins_;
        list.erase(std::remove(list.begin(), list.end(), weak.data()), list.end());
        weak->deleteLater();
    };
    pins_.push_back(pin);

    std::optional<desktop::Screen> screen = desktop::screens::underPointer();
    if (!screen) {
        const auto all = desktop::screens::all();
        if (!all.empty())
            screen = all.front();
    }
    FloatingPanel& panel = pin->panel();
    if (screen) {
        const desktop::Rect& visible = screen->visibleFrame;
        panel.setFrameOrigin({visible.midX() - pin->baseSize().width() * 0.5,
                              visible.midY() - pin->baseSize().height() * 0.5});
    }
    panel.orderFrontRegardless();
    return *pin;
}

void CapturePins::closeAll()
{
    const std::vector<PinnedImage*> open = pins_;
    for (PinnedImage* pin : open) {
        pin->stopWatchingOption();
        pin->panel().orderOut();
        if (auto closed = std::move(pin->onClose)) {
            pin->onClose = nullptr;
            closed();
        }
    }
}

std::vector<FloatingPanel*> CapturePins::panelsForTesting() const
{
    std::vector<FloatingPanel*> panels;
    for (PinnedImage* pin : pins_)
        panels.push_back(&pin->panel());
    return panels;
}

} // namespace quillmere
