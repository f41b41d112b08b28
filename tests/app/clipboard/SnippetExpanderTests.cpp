#include "app/clipboard/SavedPasteboard.h"
#include "app/clipboard/SnippetExpander.h"
#include "core/history/ClipRules.h"
#include "platform/desktop/Permissions.h"
#include "tests/app/clipboard/TypingFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

// Snippet typing end to end: keys typed on the simulated desktop reach the
// app's tap, and the app types the snippet back into the editor in front.

namespace quillmere {
namespace {

using namespace desktop;
using testing::TypingFixture;

class SnippetExpanderTest : public ::testing::Test, protected TypingFixture {
protected:
    SnippetExpander& expander() { return typing->expander(); }
    static const std::string marker() { return std::string(ClipRules::selfCopyType); }
};

// A layout like US ANSI with some keys changed.
KeyboardLayout usWith(const std::map<int, KeyboardLayout::Keys>& changed)
{
    std::map<int, KeyboardLayout::Keys> keys;
    for (int code = 0; code <= 127; ++code)
        if (const std::string plain = KeyboardLayout::usANSI().translate(code); !plain.empty())
            keys[code] = {plain, KeyboardLayout::usANSI().translate(code, true)};
    for (const auto& [code, typed] : changed)
        keys[code] = typed;
    return KeyboardLayout(keys);
}

TEST_F(SnippetExpanderTest, TypedSequencesLeaveTheFieldAndCaretWhereExpected)
{
    using Step = std::function<void(TypingFixture&)>;
    const auto text = [](std::string typed) { return Step([typed](TypingFixture&) { type(typed); }); };
    const auto key = [](int code, ModifierFlags flags = 0) { return Step([=](TypingFixture&) { press(code, flags); }); };
    const auto click = Step([](TypingFixture&) { sim().clickPointer(); });
    const auto secure = [](bool on) { return Step([on](TypingFixture&) { sim().permissions.secureKeyboardEntry = on; }); };
    const auto snippets = [](bool on) { return Step([on](TypingFixture& f) { f.preferences.setSnippetsEnabled(on); }); };

    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::string field;
        std::size_t caretFromEnd;
        int expansions;
    };
    const std::vector<Row> rows{
        {"at the start", {text("addr")}, "12 Main St", 0, 1},
        {"after a space", {text("at addr")}, "at 12 Main St", 0, 1},
        {"after punctuation", {text("(addr")}, "(12 Main St", 0, 1},
        {"inside a word", {text("xaddr")}, "xaddr", 0, 0},
        {"Delete corrects the last key", {text("adds"), key(keycode::deleteKey), text("r")}, "12 Main St", 0, 1},
        {"Escape forgets", {text("ad"), key(keycode::escape), text("dr")}, "addr", 0, 0},
        {"Forward Delete forgets", {text("ad"), key(keycode::forwardDelete), text("dr")}, "addr", 0, 0},
        {"an arrow forgets", {text("ad"), key(keycode::downArrow), text("dr")}, "addr", 0, 0},
        {"Left forgets and moves the caret", {text("ad"), key(keycode::leftArrow), text("dr")}, "adrd", 1, 0},
        {"a Command chord forgets", {text("ad"), key(keycode::s, modifier::command), text("dr")}, "addr", 0, 0},
        {"a Control chord forgets", {text("ad"), key(keycode::a, modifier::control), text("dr")}, "addr", 0, 0},
        {"Shift alone and Option keep it", {text("ad"), key(keycode::shift), key(keycode::d, modifier::option), text("r")}, "12 Main St", 0, 1},
        {"a click forgets", {text("ad"), click, text("dr")}, "addr", 0, 0},
        {"Return forgets", {text("ad"), key(keycode::returnKey), text("dr")}, "addr", 0, 0},
        {"secure entry hides the keys", {secure(true), text("addr"), secure(false)}, "addr", 0, 0},
        {"snippets off", {snippets(false), text("addr")}, "addr", 0, 0},
        {"the cursor mark", {text("hw")}, "Hello world", 5, 1},
        {"one inside another", {text("hw"), text("addr")}, "Hello 12 Main Stworld", 5, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field().text.clear();
        field().caretFromEnd = 0;
        preferences.setSnippetsEnabled(true);
        typing->expander().resetMatcher();
        const int before = expander().expansions();
        for (const Step& step : row.steps) {
            step(*this);
            if (row.expansions > 0)
                waitForExpansion(before + 1); // each step's snippet lands before the next key
        }
        ASSERT_TRUE(waitForExpansion(before + row.expansions));
        EXPECT_EQ(field().text, row.field);
        EXPECT_EQ(field().caretFromEnd, row.caretFromEnd);
        EXPECT_EQ(expander().expansions() - before, row.expansions);
    }
}

TEST_F(SnippetExpanderTest, PostsMarkedDeletesPasteAndArrowsWithExactFlags)
{
    struct Row {
        const char* name;
        std::map<int, KeyboardLayout::Keys> changed;
        int pasteKey;
    };
    const std::vector<Row> rows{
        {"US", {}, keycode::v},
        {"v on the period key", {{keycode::period, {"v", "V"}}, {keycode::v, {".", ">"}}}, keycode::period},
        {"no v at all", {{keycode::v, {"ü", "Ü"}}}, keycode::v},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim().setKeyboardLayout(usWith(row.changed));
        field().received.clear();
        type("hw");
        ASSERT_TRUE(waitForExpansion(expander().expansions()));

        std::vector<std::tuple<bool, int, ModifierFlags>> expected;
        for (int i = 0; i < 2; ++i) {
            expected.emplace_back(true, keycode::deleteKey, 0);
            expected.emplace_back(false, keycode::deleteKey, 0);
        }
        expected.emplace_back(true, row.pasteKey, modifier::command);
        expected.emplace_back(false, row.pasteKey, 0);
        for (int i = 0; i < 5; ++i) {
            expected.emplace_back(true, keycode::leftArrow, 0);
            expected.emplace_back(false, keycode::leftArrow, 0);
        }
        std::vector<std::tuple<bool, int, ModifierFlags>> posted;
        for (const KeyEvent& event : markedEvents())
            posted.emplace_back(event.isDown(), event.keyCode, event.modifiers);
        EXPECT_EQ(posted, expected);
        // Every key after the typed ones is ours.
        EXPECT_EQ(field().received.size(), 4 + expected.size());
    }
}

TEST_F(SnippetExpanderTest, TheUsersPasteboardComesBackWhole)
{
    const QByteArray own("\x01\x02 private form");
    copy({item({{pasteboardType::string, "mine"}, {pasteboardType::rtf, "{\\rtf1 mine}"}, {"com.example.editor.rich", own}})});
    service->watcher()->check();
    ASSERT_EQ(history().size(), 1u);
    const std::vector<std::string> typesBefore = board().types();

    type("clip");
    ASSERT_TRUE(QTest::qWaitFor([&] { return field().text == "[mine]"; }, 3000));
    type(" addr");
    // The watcher looks at every state the pasteboard passes through.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        service->watcher()->check();
        return expander().expansions() == 2 && !expander().isBusy() && sim().pendingEvents() == 0;
    }, 3000));
    service->watcher()->check();

    EXPECT_EQ(field().text, "[mine] 12 Main St");
    const std::vector<PasteboardItem> items = board().items();
    ASSERT_EQ(items.size(), 1u);
    std::vector<std::string> expectedTypes = typesBefore;
    expectedTypes.push_back(marker());
    EXPECT_EQ(items[0].types(), expectedTypes);
    EXPECT_EQ(items[0].data("com.example.editor.rich"), own);
    EXPECT_EQ(items[0].string(pasteboardType::rtf), "{\\rtf1 mine}");
    EXPECT_EQ(history().size(), 1u) << "neither the snippet nor the restored copy is recorded";
}

TEST_F(SnippetExpanderTest, AnEmptyPasteboardIsEmptyAgainAndFilesComeBackAsItems)
{
    board().clearContents();
    type("addr");
    ASSERT_TRUE(waitForExpansion());
    EXPECT_EQ(field().text, "12 Main St");
    EXPECT_TRUE(board().items().empty());

    copy({item({{pasteboardType::fileURL, "file:///tmp/a"}}), item({{pasteboardType::fileURL, "file:///tmp/b"}})});
    type(" addr");
    ASSERT_TRUE(waitForExpansion(2));
    ASSERT_EQ(board().items().size(), 2u);
    EXPECT_EQ(board().strings(pasteboardType::fileURL), (std::vector<std::string>{"file:///tmp/a", "file:///tmp/b"}));
    for (const PasteboardItem& item : board().items())
        EXPECT_TRUE(item.hasType(marker()));
}

TEST_F(SnippetExpanderTest, ACopyMadeWhileTheSnippetHoldsThePasteboardStays)
{
    copyText("before");
    service->watcher()->check();
    type("addr");
    ASSERT_TRUE(QTest::qWaitFor([&] { return field().text == "12 Main St"; }, 3000));
    ASSERT_TRUE(expander().isBusy());
    copyText("copied meanwhile");
    ASSERT_TRUE(waitForExpansion());
    EXPECT_EQ(board().string(pasteboardType::string), "copied meanwhile");
    EXPECT_EQ(board().types(), std::vector<std::string>{pasteboardType::string}) << "no marker on the user's copy";
    service->watcher()->check();
    ASSERT_EQ(history().size(), 2u);
    EXPECT_EQ(history().front().text, "copied meanwhile");
}

TEST_F(SnippetExpanderTest, TwoQuickExpansionsGiveBackTheOriginalCopy)
{
    copyText("original");
    type("addr");
    ASSERT_TRUE(QTest::qWaitFor([&] { return field().text == "12 Main St"; }, 3000));
    ASSERT_TRUE(expander().isBusy());
    type(" addr");
    ASSERT_TRUE(waitForExpansion(2));
    EXPECT_EQ(field().text, "12 Main St 12 Main St");
    EXPECT_EQ(board().string(pasteboardType::string), "original");
    EXPECT_EQ(board().types(), (std::vector<std::string>{pasteboardType::string, marker()}));
}

TEST_F(SnippetExpanderTest, SecureEntryOrAChordForgetsWhatWasTyped)
{
    const auto keyDown = [&](int code, ModifierFlags flags = 0) { expander().keyDown(makeKeyEvent(code, flags)); };
    for (const auto& [name, forget] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"secure entry", [&] {
                  sim().permissions.secureKeyboardEntry = true;
                  keyDown(keycode::d);
                  sim().permissions.secureKeyboardEntry = false;
              }},
             {"command", [&] { keyDown(keycode::d, modifier::command); }},
             {"control", [&] { keyDown(keycode::d, modifier::control); }},
             {"page down", [&] { keyDown(keycode::pageDown); }},
         }) {
        SCOPED_TRACE(name);
        keyDown(keycode::a);
        keyDown(keycode::d);
        ASSERT_EQ(expander().matcher().typed(), "ad");
        forget();
        EXPECT_EQ(expander().matcher().typed(), "");
    }
    // A key that types nothing keeps the buffer; a snippet list change empties it.
    keyDown(keycode::a);
    keyDown(keycode::f5);
    EXPECT_EQ(expander().matcher().typed(), "a");
    preferences.setSnippets(preferences.snippets());
    EXPECT_EQ(expander().matcher().typed(), "");
}

TEST_F(SnippetExpanderTest, AHandlerTakesHitsInsteadOfTyping)
{
    std::vector<std::tuple<int, std::string, int>> hits;
    expander().perform = [&](int deleting, const std::string& text, int cursor) { hits.emplace_back(deleting, text, cursor); };
    type("hw");
    EXPECT_EQ(hits, (std::vector<std::tuple<int, std::string, int>>{{2, "Hello world", 5}}));
    EXPECT_EQ(expander().expansions(), 1);
    EXPECT_FALSE(expander().isBusy());
    EXPECT_EQ(sim().pendingEvents(), 0u);
    EXPECT_EQ(field().text, "hw");
}

} // namespace
} // namespace quillmere
