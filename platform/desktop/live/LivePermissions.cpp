#include "platform/desktop/live/LivePermissions.h"

#include "platform/desktop/live/LiveInput.h"

namespace quillmere::desktop {

bool LivePermissions::accessibilityTrusted() const
{
    live::LiveInput* input = live::LiveInput::shared();
    return input && input->worker().canPost() && input->worker().canObserve();
}

bool LivePermissions::secureKeyboardEntry() const
{
    live::LiveInput* input = live::LiveInput::shared();
    return input && input->worker().keyboardHeldElsewhere();
}

} // namespace quillmere::desktop
