#include "platform/desktop/live/LivePermissions.h"

#include "platform/desktop/Session.h"
#include "platform/desktop/live/LiveInput.h"

namespace quillmere::desktop {

bool LivePermissions::accessibilityTrusted() const
{
    live::LiveInput* input = live::LiveInput::shared();
    return input && input->worker().canPost() && input->worker().canObserve();
}

bool LivePermissions::screenRecordingPreflight() const
{
    // XWayland's root window shows only X11 clients; the rest grabs black.
    return !session::isWayland();
}

bool LivePermissions::secureKeyboardEntry() const
{
    live::LiveInput* input = live::LiveInput::shared();
    return input && input->worker().keyboardHeldElsewhere();
}

} // namespace quillmere::desktop
