#pragma once

#include "app/clipboard/SavedPasteboard.h"
#include "core/history/SnippetMatcher.h"
#include "platform/desktop/KeyEvent.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quillmere {

class Preferences;

// Replaces an abbreviation the user types, in any application, with its
// snippet: it follows the key-downs the keyboard tap hands it and, on a
// hit, erases the abbreviation, pastes the rendered text through a borrowed
// pasteboard and moves the caret back to the snippet's cursor mark. The
// user's pasteboard comes back afterwards, unless they copied meanwhile.
class SnippetExpander : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds typingDelay{30};
    static constexpr std::chrono::milliseconds restoreDelay{500};
    // How long the caret keys wait for the application to fetch the paste.
    static constexpr std::chrono::milliseconds fetchWait{300};

    explicit SnippetExpander(Preferences& preferences, QObject* parent = nullptr);

    // For each unmarked key-down, inside the tap: bounded work only.
    void keyDown(const desktop::KeyEvent& event);
    // Feeds typed text to the matcher and acts on a hit.
    void typed(const std::string& text);
    // Forgets what was typed (a click, say).
    void resetMatcher() { current().reset(); }
    const SnippetMatcher& matcher() const { return current(); }

    int expansions() const { return expansions_; }
    // A snippet is still to be typed, or holds the pasteboard while the
    // user's copy is still to come back.
    bool isBusy() const { return waiting_ > 0 || borrowed_.has_value(); }
    // When set, a hit goes here instead of being typed.
    std::function<void(int deleting, const std::string& text, int cursorFromEnd)> perform;

    // Erases `deleting` characters, pastes the text and steps the caret
    // `cursorFromEnd` characters back; the pasteboard comes back later.
    void replace(int deleting, const std::string& text, int cursorFromEnd);

private:
    bool enabled() const;
    // The matcher of the snippets as they are now; made again on first use
    // after the list changed, so a burst of edits (a keystroke each) costs
    // one.
    SnippetMatcher& current() const;
    void restoreLater();

    Preferences& preferences_;
    mutable SnippetMatcher matcher_;
    mutable bool stale_ = false;
    int expansions_ = 0;
    // Hits whose typing has not started yet.
    int waiting_ = 0;

    // The user's pasteboard while a snippet borrows it: it goes back only
    // while the pasteboard still holds the snippet (no copy came since).
    struct Borrowed {
        SavedPasteboard saved;
        long changeCount = 0;
        int generation = 0;
    };
    std::optional<Borrowed> borrowed_;
    int generation_ = 0;
};

} // namespace quillmere
