#include "SuiteFixture.h"

#include "app/base/EditMenu.h"
#include "app/clipboard/SnippetExpander.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/UiTypingFlow.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "tests/support/LiveX.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quillmere {
namespace {

using namespace desktop;
using testing::LineRecorder;

void pressMarked(int keyCode, ModifierFlags modifiers)
{
    KeyEvent down = makeKeyEvent(keyCode, modifiers, KeyEvent::Type::keyDown);
    KeyEvent up = makeKeyEvent(keyCode, modifiers, KeyEvent::Type::keyUp);
    down.userData = up.userData = ownEventMark;
    events::postKey(down);
    events::postKey(up);
}

// A user with snippets of their own, switched off, and a copy of several
// kinds on the pasteboard; another application in front.
struct TypingFlowFixture {
    LineRecorder recorder;
    Preferences& preferences = Preferences::shared();
    // The next test finds the shared settings as this one did.
    SelfTest::SettingsKeeper sharedSettings{preferences};
    std::int64_t other = 0;
    std::string defaultsBefore;
    SelfTest::SavedPasteboard pasteboardBefore;

    TypingFlowFixture()
    {
        sim().reset();
        other = sim().addApplication("Editor", "com.example.editor");
        sim().makeFront(other);
        sharedSettings.keep("snippets.enabled", &Preferences::snippetsEnabled, &Preferences::setSnippetsEnabled)
            .keep("snippets.list", &Preferences::snippets, &Preferences::setSnippets);
        preferences.setSnippets({{Uuid::random(), "sig", "Best, Ann"}});
        preferences.setSnippetsEnabled(false);
        PasteboardItem item;
        item.setString(pasteboardType::string, "the user's own copy");
        item.setData(pasteboardType::html, "<b>the user's own copy</b>");
        item.setData("com.example.editor.private", QByteArray("\x01\x02 form", 7));
        Pasteboard::general().clearContents();
        Pasteboard::general().writeItems({item});
        defaultsBefore = testing::readFile(preferences.defaults().filePath());
        pasteboardBefore = SelfTest::savePasteboard();
    }
    ~TypingFlowFixture() { sim().reset(); }

    static SimDesktop& sim() { return SimDesktop::shared(); }
    SelfTest::TypingFlowRig rig() { return SelfTest::TypingFlowRig::shipped(recorder.sinks()); }

    void expectUsersStateBack() const
    {
        EXPECT_EQ(testing::readFile(preferences.defaults().filePath()), defaultsBefore);
        EXPECT_EQ(SelfTest::savePasteboard(), pasteboardBefore);
        EXPECT_TRUE(sim().application(other)->received.empty()) << "no key reached another application";
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible() && window->windowTitle() == "Quillmere typing test");
    }
};

const std::string expands = "typing ;tst in a text field expands it (";

TEST(UiTypingFlow, TypesTheAbbreviationAndGetsTheSnippetAndTheClipboardBack)
{
    // The self-test runs with the main menu, whose Paste takes the chord first.
    for (const bool mainMenu : {false, true}) {
        SCOPED_TRACE(mainMenu ? "with the main menu" : "without a main menu");
        TypingFlowFixture f;
        if (mainMenu)
            EditMenu::install();
        SelfTest::typingFlow(f.rig());
        delete EditMenu::mainMenu();
        EXPECT_EQ(f.recorder.lines, (std::vector<std::string>{"PASS  " + expands + "Hi Kind regards, Quillmere)",
                                                              "PASS  the clipboard is put back afterwards"}));
        f.expectUsersStateBack();
        EXPECT_EQ(f.preferences.snippets().size(), 1u);
        EXPECT_FALSE(f.preferences.snippetsEnabled());
    }
}

TEST(UiTypingFlow, BrokenRunsReportWhatWentWrongAndPutEverythingBack)
{
    using Breaker = std::function<void(TypingFlowFixture&, SelfTest::TypingFlowRig&)>;
    struct Case {
        const char* what;
        Breaker breakIt;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"no Accessibility", [](TypingFlowFixture& f, SelfTest::TypingFlowRig&) { f.sim().permissions.accessibility = false; },
         {"SKIP  typing a snippet: Accessibility not allowed"}},
        {"the session refuses the tap", [](TypingFlowFixture& f, SelfTest::TypingFlowRig&) { f.sim().permissions.eventTap = false; },
         {"FAIL  the keyboard tap starts"}},
        {"another app keeps the keyboard", [](TypingFlowFixture&, SelfTest::TypingFlowRig& rig) { rig.activate = [](QWidget&) {}; },
         {"SKIP  typing a snippet: another app kept the keyboard (someone is using the computer)"}},
        {"the user clicks into another app while typing",
         [](TypingFlowFixture& f, SelfTest::TypingFlowRig& rig) {
             auto ups = std::make_shared<int>(0);
             rig.postKey = [post = rig.postKey, ups, other = f.other](const KeyEvent& event) {
                 const bool posted = post(event);
                 if (!event.isDown() && ++*ups == 3) // once the third key has arrived
                     QTimer::singleShot(5, [other] { SimDesktop::shared().makeFront(other); });
                 return posted;
             };
         },
         {"SKIP  typing a snippet: the keyboard moved to another app; stopped typing"}},
        {"an expander that never types", [](TypingFlowFixture&, SelfTest::TypingFlowRig& rig) {
             rig.makeExpander = [](Preferences& preferences) {
                 auto expander = std::make_unique<SnippetExpander>(preferences);
                 expander->perform = [](int, const std::string&, int) {};
                 return expander;
             };
         },
         {"FAIL  " + expands + "Hi ;tst)", "PASS  the clipboard is put back afterwards"}},
        {"an expander not restoring the pasteboard", [](TypingFlowFixture&, SelfTest::TypingFlowRig& rig) {
             rig.makeExpander = [](Preferences& preferences) {
                 auto expander = std::make_unique<SnippetExpander>(preferences);
                 expander->perform = [](int deleting, const std::string& text, int) {
                     for (int i = 0; i < deleting; ++i)
                         pressMarked(keycode::deleteKey, 0);
                     PasteboardItem item;
                     item.setString(pasteboardType::string, text);
                     Pasteboard::general().clearContents();
                     Pasteboard::general().writeItems({item});
                     pressMarked(keycode::v, modifier::command);
                 };
                 return expander;
             };
         },
         {"PASS  " + expands + "Hi Kind regards, Quillmere)", "FAIL  the clipboard is put back afterwards"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingFlowFixture f;
        SelfTest::TypingFlowRig rig = f.rig();
        c.breakIt(f, rig);
        SelfTest::typingFlow(rig);
        EXPECT_EQ(f.recorder.lines, c.lines);
        f.expectUsersStateBack();
    }
}

TEST(UiTypingFlow, TypesEachCharacterOnTheKeyThatMakesIt)
{
    SimDesktop::shared().reset();
    const KeyboardLayout& us = KeyboardLayout::usANSI();
    struct Case {
        std::string character;
        int keyCode;
        ModifierFlags modifiers;
    };
    const std::vector<Case> cases{
        {"i", keycode::i, 0},
        {"H", keycode::h, modifier::shift},
        {";", keycode::semicolon, 0},
        {" ", keycode::space, 0},
        {"\u00e9", 0, 0}, // no key of the layout types it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const auto [down, up] = SelfTest::typingKeys(c.character);
        EXPECT_EQ(down.keyCode, c.keyCode);
        EXPECT_EQ(down.modifiers, c.modifiers);
        EXPECT_EQ(down.characters, c.character);
        EXPECT_TRUE(down.isDown());
        EXPECT_FALSE(up.isDown());
        EXPECT_FALSE(down.carriesOwnMark()) << "the tap must see the typed keys";
        EXPECT_EQ(us.translate(c.keyCode, c.modifiers != 0) == c.character, c.keyCode != 0);
    }
}

// On a real X server the flow either types and checks, or says in one line
// why it could not; it never hangs, and the clipboard and the snippets come
// back either way.
TEST(UiTypingFlowLiveChild, TypesOrSaysWhyNot)
{
    QUILLMERE_LIVE_CHILD_ONLY();
    ASSERT_EQ(backend(), Backend::live);
    Preferences& preferences = Preferences::shared();
    preferences.setSnippets({{Uuid::random(), "sig", "Best, Ann"}});
    preferences.setSnippetsEnabled(false);
    Pasteboard::general().setString("the user's own copy");
    ASSERT_TRUE(QTest::qWaitFor([] { return Pasteboard::general().string(pasteboardType::string) == "the user's own copy"; }, 2000));
    const std::string defaultsBefore = testing::readFile(preferences.defaults().filePath());

    LineRecorder recorder;
    SelfTest::typingFlow(SelfTest::TypingFlowRig::shipped(recorder.sinks()));

    const std::vector<std::vector<std::string>> allowed{
        {"PASS  " + expands + "Hi Kind regards, Quillmere)", "PASS  the clipboard is put back afterwards"},
        {"SKIP  typing a snippet: Accessibility not allowed"},
        {"SKIP  typing a snippet: another app kept the keyboard (someone is using the computer)"},
        {"SKIP  typing a snippet: the keyboard moved to another app; stopped typing"},
    };
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), recorder.lines), allowed.end()) << recorder.all();
    EXPECT_TRUE(QTest::qWaitFor([] { return Pasteboard::general().string(pasteboardType::string) == "the user's own copy"; }, 2000));
    EXPECT_EQ(testing::readFile(preferences.defaults().filePath()), defaultsBefore);
}

TEST(UiTypingFlow, UnderXvfb)
{
    if (::quillmere::testing::isLiveChild())
        GTEST_SKIP();
    const ::quillmere::testing::XServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const auto child = ::quillmere::testing::runLiveChild(server, "UiTypingFlowLiveChild.*", 60000);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
}

} // namespace
} // namespace quillmere
