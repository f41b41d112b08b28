#include "app/selftest/SnippetsStackSuite.h"
#include "app/selftest/ResultText.h"

#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/KeyboardTap.h"
#include "app/clipboard/PasteStackController.h"
#include "app/clipboard/Paster.h"
#include "app/clipboard/SnippetExpander.h"
#include "app/clipboard/TypingHelpers.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/VirtualKeys.h"

#include <QDate>

namespace quillmere::SelfTest {

namespace {

struct Expansion {
    int deleting = 0;
    std::string text;
    int cursorFromEnd = 0;
};

std::string pastedText()
{
    return desktop::Pasteboard::general().string(desktop::pasteboardType::string).value_or("");
}

void snippets(const SnippetsStackRig& rig, Preferences& preferences)
{
    const Sinks& sinks = rig.sinks;
    preferences.setSnippets({{Uuid::random(), ";tst", "Kind regards,{cursor} Quillmere"},
                             {Uuid::random(), ";d", "{date:yyyy}"}});
    preferences.setSnippetsEnabled(true);

    const std::unique_ptr<SnippetExpander> expander = rig.makeExpander(preferences);
    std::optional<Expansion> last;
    expander->perform = [&last](int deleting, const std::string& text, int cursorFromEnd) {
        last = Expansion{deleting, text, cursorFromEnd};
    };

    expander->typed("Thanks! ;ts");
    sinks.check(!last, "a half-typed abbreviation does nothing");
    expander->typed("t");
    sinks.check(last && last->deleting == 4 && last->text == "Kind regards, Quillmere" && last->cursorFromEnd == 10,
                "typing ;tst expands it: deletes 4, types the text, cursor where {cursor} was");

    last.reset();
    expander->typed("dialog;tst");
    sinks.check(!last, "an abbreviation inside a word is left alone");

    expander->typed(" ;d");
    const std::string year = std::to_string(QDate::currentDate().year());
    sinks.check(last && last->text == year,
                "placeholders are filled in ({date:yyyy} → " + (last ? last->text : std::string("nothing")) + ")");

    preferences.setSnippetsEnabled(false);
    last.reset();
    expander->typed(" ;tst");
    sinks.check(!last, "nothing expands while snippets are off");
}

void keyboardTap(const SnippetsStackRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const std::unique_ptr<KeyboardTap> tap = rig.makeTap();
    if (!rig.accessibilityAllowed()) {
        sinks.skip("keyboard tap", "Accessibility not allowed for this copy");
        return;
    }
    sinks.check(tap->start() && tap->isRunning(), "the keyboard tap starts with Accessibility allowed");
    tap->stop();
    sinks.check(!tap->isRunning(), "and stops");
}

void pasteChord(const SnippetsStackRig& rig)
{
    desktop::KeyEvent paste;
    paste.keyCode = rig.pasteKeyCode();
    paste.modifiers = desktop::modifier::command;
    desktop::KeyEvent shifted = paste;
    shifted.modifiers = desktop::modifier::command | desktop::modifier::shift;
    rig.sinks.check(rig.isPasteChord(paste) && !rig.isPasteChord(shifted), "Ctrl+V is recognised as pasting, Ctrl+Shift+V is not");
}

void pasteStack(const SnippetsStackRig& rig, Preferences& preferences)
{
    const Sinks& sinks = rig.sinks;
    std::unique_ptr<ClipStore> store;
    try {
        store = std::make_unique<ClipStore>(rig.folder / "StackHistory");
    } catch (const std::exception&) {
    }
    if (!store) {
        sinks.check(false, "open a history for the paste stack");
        return;
    }
    const std::unique_ptr<ClipboardService> service = rig.makeService(std::move(store), preferences);
    const std::unique_ptr<PasteStackController> stack = rig.makeStack(*service, preferences);
    // What the app wires up at start.
    service->didRecord = [controller = stack.get()](std::int64_t id) { controller->recorded(id); };
    const auto copy = [&service](const std::string& text) {
        service->record(CopiedText{text, std::nullopt}, std::nullopt);
        service->finishWrites();
    };

    preferences.setPasteStackReversed(false);
    stack->start(false);
    for (const char* text : {"first", "second", "second", "third"})
        copy(text);
    sinks.check(stack->stack().count() == 3,
                "copies while stacking are collected, a repeat once (" + std::to_string(stack->stack().count()) + ")");

    std::vector<std::string> pasted;
    for (int time = 0; time < 3; ++time) {
        stack->pasteShortcut();
        pasted.push_back(pastedText());
    }
    sinks.check(pasted == std::vector<std::string>{"first", "second", "third"},
                "each Ctrl+V puts the next one on the clipboard (" + quotedList(pasted) + ")");
    sinks.check(!stack->pasteShortcut(), "an empty stack leaves Ctrl+V alone");
    sinks.wait(0.6, {});
    sinks.check(!stack->active(), "the stack ends by itself after the last one");

    preferences.setPasteStackReversed(true);
    stack->start(false);
    copy("a");
    copy("b");
    stack->pasteShortcut();
    sinks.check(pastedText() == "b", "reversed, the last copied comes first");

    stack->stop();
    copy("after");
    sinks.check(stack->stack().isEmpty(), "nothing is collected once stopped");
}

} // namespace

SnippetsStackRig SnippetsStackRig::shipped(const SuiteContext& context)
{
    SnippetsStackRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.preferences = &Preferences::shared();
    rig.makeExpander = [](Preferences& preferences) { return std::make_unique<SnippetExpander>(preferences); };
    rig.accessibilityAllowed = [] { return desktop::Permissions::shared().accessibilityTrusted(); };
    rig.makeTap = [] { return std::make_unique<KeyboardTap>(); };
    rig.isPasteChord = &TypingHelpers::isPasteChord;
    rig.pasteKeyCode = [] { return Paster::pasteKeyCode(desktop::KeyboardLayout::current()); };
    rig.makeService = [](std::unique_ptr<ClipStore> store, Preferences& preferences) {
        return std::make_unique<ClipboardService>(std::move(store), preferences);
    };
    rig.makeStack = [](ClipboardService& service, Preferences& preferences) {
        return std::make_unique<PasteStackController>(service, preferences);
    };
    return rig;
}

void snippetsAndStack(const SnippetsStackRig& rig)
{
    Preferences& preferences = *rig.preferences;
    SettingsKeeper keeper(preferences);
    keeper.keep("snippets.enabled", &Preferences::snippetsEnabled, &Preferences::setSnippetsEnabled)
        .keep("snippets.list", &Preferences::snippets, &Preferences::setSnippets)
        .keep("pasteStack.reversed", &Preferences::pasteStackReversed, &Preferences::setPasteStackReversed);

    snippets(rig, preferences);
    keyboardTap(rig);
    pasteChord(rig);
    const PasteboardKeeper pasteboard;
    pasteStack(rig, preferences);
}

} // namespace quillmere::SelfTest
