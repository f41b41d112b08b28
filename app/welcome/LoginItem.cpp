#include "app/welcome/LoginItem.h"

#include "platform/desktop/LoginItems.h"
#include "platform/foundation/Log.h"

namespace quillmere::LoginItem {

bool enabled()
{
    return desktop::LoginItems::shared().enabled();
}

void set(bool enabled)
{
    auto& items = desktop::LoginItems::shared();
    try {
        if (enabled)
            items.registerApp();
        else
            items.unregisterApp();
    } catch (const desktop::LoginItemError& error) {
        logging::app().error(std::string("Login item: ") + error.what());
    }
}

} // namespace quillmere::LoginItem
