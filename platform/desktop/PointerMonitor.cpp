#include "platform/desktop/PointerMonitor.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveInput.h"
#include "platform/desktop/sim/SimDesktop.h"

namespace quillmere::desktop {

GlobalPointerMonitor::GlobalPointerMonitor(MoveHandler onMove, DownHandler onDown)
    : onMove_(std::move(onMove))
    , onDown_(std::move(onDown))
{
    if (backend() == Backend::sim) {
        SimDesktop::shared().addPointerMonitor(this);
        active_ = true;
    } else if (live::LiveInput* input = live::LiveInput::shared(); input && input->worker().canObserve()) {
        input->addPointerMonitor(this);
        active_ = true;
    }
}

GlobalPointerMonitor::~GlobalPointerMonitor()
{
    if (!active_)
        return;
    if (backend() == Backend::sim)
        SimDesktop::shared().removePointerMonitor(this);
    else
        live::LiveInput::shared()->removePointerMonitor(this);
}

} // namespace quillmere::desktop
