#include "app/selftest/UiTypingFlow.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/clipboard/KeyboardTap.h"
#include "app/clipboard/SnippetExpander.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "app/selftest/UiFlow.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SyntheticEvents.h"
#include "platform/desktop/Workspace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <memory>

namespace quillmere::SelfTest {

namespace {

constexpr const char* typed = "Hi ;tst";
constexpr const char* expanded = "Hi Kind regards, Quillmere";
constexpr const char* clipboardMarker = "the user's clipboard";

// A plain text view that pastes what the general pasteboard holds, also
// where the toolkit's clipboard is not the desktop's (the simulated one).
class TypingField final : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

public slots:
    // The main menu's Paste reaches the focused widget by this name.
    void paste()
    {
        insertPlainText(QString::fromStdString(
            desktop::Pasteboard::general().string(desktop::pasteboardType::string).value_or("")));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Paste)) {
            paste();
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

// The titled window the keys are typed into, with its text view.
struct TypingWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>(nullptr, Qt::Window);
    TypingField* field = new TypingField(window.get());

    TypingWindow()
    {
        window->setWindowTitle(L("Quillmere typing test"));
        window->setGeometry(desktop::screens::toQt(desktop::Rect{{300, 300}, {420, 120}}));
        field->setGeometry(0, 0, 420, 120);
    }

    // The app is active, the window is the key window and the view has the keyboard.
    bool ready(const TypingFlowRig& rig) const
    {
        return rig.isActive() && QApplication::activeWindow() == window.get() && window->focusWidget() == field
            && field->hasFocus();
    }
};

void typeAndCheck(const TypingFlowRig& rig, const TypingWindow& typing)
{
    const Sinks& sinks = rig.sinks;
    const std::string text = typed;
    for (const char character : text) {
        // Keys go to whatever has the keyboard: never type into someone else's window.
        if (!typing.ready(rig)) {
            sinks.skip("typing a snippet", "the keyboard moved to another app; stopped typing");
            return;
        }
        const auto [down, up] = typingKeys(std::string(1, character));
        if (rig.postKey(down))
            rig.postKey(up);
        sinks.wait(0.03, {});
    }
    const auto fieldText = [&typing] { return typing.field->toPlainText().toStdString(); };
    sinks.wait(1.5, [&] { return fieldText() == expanded; });
    sinks.check(fieldText() == expanded, "typing ;tst in a text field expands it (" + fieldText() + ")");
    sinks.wait(0.6, {});
    sinks.check(desktop::Pasteboard::general().string(desktop::pasteboardType::string) == std::string(clipboardMarker),
                "the clipboard is put back afterwards");
}

} // namespace

std::pair<desktop::KeyEvent, desktop::KeyEvent> typingKeys(const std::string& character)
{
    int keyCode = 0;
    desktop::ModifierFlags modifiers = 0;
    if (const desktop::KeyboardLayout* layout = desktop::KeyboardLayout::current()) {
        for (int code = 0; code < 128; ++code) {
            if (layout->translate(code) == character) {
                keyCode = code;
                break;
            }
            if (layout->translate(code, true) == character) {
                keyCode = code;
                modifiers = desktop::modifier::shift;
                break;
            }
        }
    }
    desktop::KeyEvent down = desktop::makeKeyEvent(keyCode, modifiers);
    // Also when no key of the layout types it.
    down.characters = character;
    down.charactersIgnoringModifiers = character;
    desktop::KeyEvent up = down;
    up.type = desktop::KeyEvent::Type::keyUp;
    return {down, up};
}

TypingFlowRig TypingFlowRig::shipped(const Sinks& sinks)
{
    TypingFlowRig rig;
    rig.sinks = sinks;
    rig.preferences = &Preferences::shared();
    rig.accessibilityAllowed = [] { return desktop::Permissions::shared().accessibilityTrusted(); };
    rig.makeTap = [] { return std::make_unique<KeyboardTap>(); };
    rig.makeExpander = [](Preferences& preferences) { return std::make_unique<SnippetExpander>(preferences); };
    rig.postKey = &desktop::events::postKey;
    rig.isActive = [] { return desktop::Workspace::shared().isSelfFront(); };
    rig.activate = [](QWidget& window) {
        desktop::Workspace::shared().activateSelf();
        window.raise();
        desktop::Workspace::shared().activateWindow(&window, 0);
    };
    return rig;
}

void typingFlow(const TypingFlowRig& rig)
{
    const Sinks& sinks = rig.sinks;
    if (!rig.accessibilityAllowed()) {
        sinks.skip("typing a snippet", "Accessibility not allowed");
        return;
    }
    Preferences& preferences = *rig.preferences;
    // Put back on every way out, the pasteboard last.
    const PasteboardKeeper pasteboard;
    SettingsKeeper settings(preferences);
    settings.keep("snippets.enabled", &Preferences::snippetsEnabled, &Preferences::setSnippetsEnabled)
        .keep("snippets.list", &Preferences::snippets, &Preferences::setSnippets);

    preferences.setSnippets({Snippet{Uuid::random(), ";tst", "Kind regards, Quillmere"}});
    preferences.setSnippetsEnabled(true);
    desktop::PasteboardItem marker;
    marker.setString(desktop::pasteboardType::string, clipboardMarker);
    desktop::Pasteboard::general().clearContents();
    desktop::Pasteboard::general().writeItems({marker});

    const std::unique_ptr<SnippetExpander> expander = rig.makeExpander(preferences);
    const std::unique_ptr<KeyboardTap> tap = rig.makeTap();
    tap->onKeyDown = [&expander](const desktop::KeyEvent& event) {
        expander->keyDown(event);
        return true;
    };
    tap->onPointer = [] {};
    if (!tap->start()) {
        sinks.check(false, "the keyboard tap starts");
        return;
    }

    const TypingWindow typing;
    typing.window->show();
    typing.field->setFocus(Qt::OtherFocusReason);
    rig.activate(*typing.window);
    sinks.wait(3, [&] { return typing.ready(rig); });
    if (!typing.ready(rig))
        sinks.skip("typing a snippet", "another app kept the keyboard (someone is using the computer)");
    else
        typeAndCheck(rig, typing);
    typing.window->hide();
    tap->stop();
}

void typingFlow(const Sinks& sinks)
{
    typingFlow(TypingFlowRig::shipped(sinks));
}

} // namespace quillmere::SelfTest

#include "UiTypingFlow.moc"
