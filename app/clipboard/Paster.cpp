#include "app/clipboard/Paster.h"

#include "app/kit/PermissionHelp.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/VirtualKeys.h"

namespace quillmere::Paster {

using namespace desktop;

bool canMakeEventTap()
{
    return Permissions::shared().canMakeEventTap();
}

bool mayPostKeys()
{
    return Permissions::shared().accessibilityTrusted() || canMakeEventTap();
}

void requestPermission(QWidget* button)
{
    Permissions::shared().promptForAccessibility();
    if (!mayPostKeys())
        permission_help::explain(button);
}

int pasteKeyCode(const KeyboardLayout* layout)
{
    if (layout)
        if (const auto code = layout->keyCodeTyping("v"))
            return *code;
    return fallbackKeyCode;
}

void pasteIntoFrontApp()
{
    pasteIntoFrontApp(KeyboardLayout::current());
}

void pasteIntoFrontApp(const KeyboardLayout* layout)
{
    const int keyCode = pasteKeyCode(layout);
    KeyEvent down;
    down.type = KeyEvent::Type::keyDown;
    down.keyCode = keyCode;
    down.modifiers = modifier::command;
    down.characters = down.charactersIgnoringModifiers = "v";
    events::postKey(down);

    KeyEvent up = down;
    up.type = KeyEvent::Type::keyUp;
    up.modifiers = 0;
    events::postKey(up);
}

} // namespace quillmere::Paster
