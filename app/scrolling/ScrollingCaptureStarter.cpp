#include "app/scrolling/ScrollingCaptureStarter.h"

#include "app/base/L.h"
#include "app/capture/CaptureController.h"
#include "app/kit/Toast.h"

#include <QPointer>

namespace quillmere {

ScrollingCaptureStarter& ScrollingCaptureStarter::install(CaptureController& controller, Timers& timers)
{
    auto* starter = new ScrollingCaptureStarter(controller, timers);
    starter->setParent(&controller);
    return *starter;
}

ScrollingCaptureStarter* ScrollingCaptureStarter::of(const CaptureController& controller)
{
    for (QObject* child : controller.children())
        if (auto* starter = dynamic_cast<ScrollingCaptureStarter*>(child))
            return starter;
    return nullptr;
}

ScrollingCaptureStarter::ScrollingCaptureStarter(CaptureController& controller, Timers& timers)
    : controller_(controller)
    , timers_(timers)
{
    QPointer<ScrollingCaptureStarter> self(this);
    controller.setStartScrolling([self](const desktop::Screen& screen, Rect rect, desktop::FrameSource source) {
        if (self)
            self->start(screen, rect, std::move(source));
    });
}

void ScrollingCaptureStarter::start(const desktop::Screen& screen, Rect rect, desktop::FrameSource source)
{
    QPointer<ScrollingCaptureStarter> self(this);
    // A session still closing hands over to the new one.
    if (session_)
        session_.release()->deleteLater();
    session_ = std::make_unique<ScrollingCaptureSession>(screen, rect, std::move(source),
        [self, screen](std::optional<QImage> picture, std::exception_ptr failure) {
            if (self)
                self->ended(std::move(picture), failure, screen);
        },
        timers_);
    session_->begin();
}

void ScrollingCaptureStarter::ended(std::optional<QImage> picture, std::exception_ptr failure,
    const desktop::Screen& screen)
{
    // Called from inside the session: it goes once it has returned.
    if (session_)
        session_.release()->deleteLater();
    const bool delivered = picture.has_value();
    controller_.scrollingEnded(std::move(picture), screen);
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        if (delivered)
            Toast::show(L("Scrolling capture ended early: %@", CaptureController::describe(error)),
                QStringLiteral("exclamationmark.triangle.fill"));
        else
            controller_.report(error);
    } catch (...) {
        // The frame source throws only standard errors.
    }
}

} // namespace quillmere
