#include "platform/desktop/live/LiveHotKeys.h"

#include "platform/desktop/live/LiveInput.h"

namespace quillmere::desktop {

LiveHotKeyCenter::LiveHotKeyCenter()
{
    if (live::LiveInput* input = live::LiveInput::shared()) {
        input->setHotKeyHandler([this](std::uint32_t signature, std::uint32_t id, std::uint32_t time) {
            emit pressed(signature, id, time);
        });
    }
}

bool LiveHotKeyCenter::registerHotKey(int keyCode, std::uint32_t carbonModifiers, std::uint32_t signature, std::uint32_t id)
{
    live::LiveInput* input = live::LiveInput::shared();
    return input && input->worker().registerHotKey(signature, id, keyCode, flagsFromCarbon(carbonModifiers));
}

void LiveHotKeyCenter::unregisterHotKey(std::uint32_t signature, std::uint32_t id)
{
    if (live::LiveInput* input = live::LiveInput::shared())
        input->worker().unregisterHotKey(signature, id);
}

} // namespace quillmere::desktop
