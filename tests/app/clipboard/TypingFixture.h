#pragma once

#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardWatcher.h"
#include "app/clipboard/TypingHelpers.h"
#include "app/kit/Toast.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/VirtualKeys.h"
#include "tests/app/clipboard/ClipboardFixture.h"

#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace quillmere::testing {

// The typing aids wired as the app wires them, over a real history and the
// simulated desktop with an editor in front whose field takes the keys.
struct TypingFixture : ClipboardFixture {
    TempDir folder;
    std::unique_ptr<ClipboardService> service;
    std::unique_ptr<TypingHelpers> typing;
    std::int64_t editor = 0;

    TypingFixture()
    {
        Toast::setTiming({std::chrono::milliseconds(1000), std::chrono::milliseconds(1)});
        preferences.setSnippets({
            {Uuid::random(), "addr", "12 Main St"},
            {Uuid::random(), "hw", "Hello {cursor}world"},
            {Uuid::random(), "clip", "[{clipboard}]"},
        });
        preferences.setSnippetsEnabled(true);
        service = std::make_unique<ClipboardService>(std::make_unique<ClipStore>(folder.path()), preferences);
        service->setPictureReading({[] { return false; }, [](const Bitmap&) { return std::nullopt; },
                                    [](const Bitmap&) { return std::vector<std::string>{}; }});
        service->start();
        editor = sim().addApplication("Editor", "com.example.editor");
        sim().makeFront(editor);
        typing = std::make_unique<TypingHelpers>(*service, preferences);
    }

    ~TypingFixture()
    {
        typing.reset();
        sim().deliverPostedEvents();
    }

    static desktop::SimDesktop& sim() { return desktop::SimDesktop::shared(); }
    desktop::SimApplication& field() { return *sim().application(editor); }

    // Presses the keys that type the text on the US layout.
    static void type(const std::string& text)
    {
        const desktop::KeyboardLayout& us = desktop::KeyboardLayout::usANSI();
        for (const char c : text) {
            const std::string typed(1, c);
            int code = 0;
            while (code < 128 && us.translate(code) != typed && us.translate(code, true) != typed)
                ++code;
            ASSERT_LT(code, 128) << c;
            sim().pressKey(code, us.translate(code) == typed ? 0 : desktop::modifier::shift);
        }
        sim().deliverPostedEvents();
    }

    static void press(int keyCode, desktop::ModifierFlags flags = 0)
    {
        sim().pressKey(keyCode, flags);
        sim().deliverPostedEvents();
    }

    // The snippet typed and its borrowed pasteboard given back.
    bool waitForExpansion(int expansions = 1)
    {
        return QTest::qWaitFor([&] {
            return typing->expander().expansions() >= expansions && !typing->expander().isBusy()
                && sim().pendingEvents() == 0;
        }, 3000);
    }

    // The events the app posted itself, as the editor received them.
    std::vector<desktop::KeyEvent> markedEvents()
    {
        std::vector<desktop::KeyEvent> marked;
        for (const desktop::KeyEvent& event : field().received)
            if (event.carriesOwnMark())
                marked.push_back(event);
        return marked;
    }

    // Once the changes asked for are stored.
    std::vector<ClipItem> history()
    {
        service->finishWrites();
        return service->store().items(ClipFilter::all, "", 100);
    }
};

} // namespace quillmere::testing
