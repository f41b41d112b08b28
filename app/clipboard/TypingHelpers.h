#pragma once

#include "app/clipboard/KeyboardTap.h"
#include "app/clipboard/PasteStackController.h"
#include "app/clipboard/SnippetExpander.h"

#include <QObject>

namespace quillmere {

class ClipboardService;
class Preferences;

// The typing aids as the app wires them: one keyboard tap feeding the paste
// stack (each plain ⌘V first) and the snippet expander (every key), clicks
// resetting what was typed, copies queued while stacking, and the tap
// running exactly while snippets are on or the stack is active.
class TypingHelpers : public QObject {
    Q_OBJECT
public:
    // Sets the service's didRecord; the service outlives this object.
    TypingHelpers(ClipboardService& service, Preferences& preferences, QObject* parent = nullptr);
    ~TypingHelpers() override;

    KeyboardTap& tap() { return tap_; }
    SnippetExpander& expander() { return expander_; }
    PasteStackController& pasteStack() { return pasteStack_; }

    // Starts or stops the tap for the current settings; asks for the
    // permission when snippets need a tap that cannot start. Also on each
    // activation of the app.
    void evaluate();
    // The paste-stack action: starts it, showing its display, or stops it.
    void togglePasteStack();

    // A plain ⌘V in the current keyboard layout: the key-down that goes to
    // the paste stack first; ⇧⌘V and other chords do not.
    static bool isPasteChord(const desktop::KeyEvent& event);

private:
    // The settings announce a change before they take it: the new value
    // comes as the argument.
    void evaluate(bool snippets, bool stacking);
    bool keyDown(const desktop::KeyEvent& event);

    ClipboardService& service_;
    Preferences& preferences_;
    KeyboardTap tap_;
    SnippetExpander expander_;
    PasteStackController pasteStack_;
};

} // namespace quillmere
