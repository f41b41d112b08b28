#include "app/clipboard/TypingHelpers.h"

#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/Paster.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/VirtualKeys.h"

#include <QPointer>

namespace quillmere {

using namespace desktop;

TypingHelpers::TypingHelpers(ClipboardService& service, Preferences& preferences, QObject* parent)
    : QObject(parent)
    , service_(service)
    , preferences_(preferences)
    , expander_(preferences)
    , pasteStack_(service, preferences)
{
    tap_.onKeyDown = [self = QPointer(this)](const KeyEvent& event) { return !self || self->keyDown(event); };
    tap_.onPointer = [self = QPointer(this)] {
        if (self)
            self->expander_.resetMatcher();
    };
    service_.didRecord = [self = QPointer(this)](std::int64_t id) {
        if (self)
            self->pasteStack_.recorded(id);
    };
    connect(&preferences_, &Preferences::snippetsEnabledChanged, this,
            [this](bool snippets) { evaluate(snippets, pasteStack_.active()); });
    connect(&pasteStack_, &PasteStackController::activeChanged, this,
            [this](bool stacking) { evaluate(preferences_.snippetsEnabled(), stacking); });
    evaluate();
}

TypingHelpers::~TypingHelpers()
{
    service_.didRecord = nullptr;
    tap_.stop();
}

void TypingHelpers::evaluate()
{
    evaluate(preferences_.snippetsEnabled(), pasteStack_.active());
}

void TypingHelpers::evaluate(bool snippets, bool stacking)
{
    tap_.setHoldsPasteShortcut(stacking);
    if (!snippets && !stacking) {
        tap_.stop();
        return;
    }
    if (!tap_.start() && snippets)
        Paster::requestPermission();
}

void TypingHelpers::togglePasteStack()
{
    if (pasteStack_.active())
        pasteStack_.stop();
    else
        pasteStack_.start(true);
}

bool TypingHelpers::isPasteChord(const KeyEvent& event)
{
    return event.isDown() && (event.modifiers & modifier::chordMask) == modifier::command
        && event.keyCode == Paster::pasteKeyCode(KeyboardLayout::current());
}

bool TypingHelpers::keyDown(const KeyEvent& event)
{
    if (isPasteChord(event))
        pasteStack_.pasteShortcut();
    expander_.keyDown(event);
    return true; // never drops a key
}

} // namespace quillmere
