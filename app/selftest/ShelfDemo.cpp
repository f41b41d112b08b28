#include "app/selftest/ShelfDemo.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/capture/ScreenCapturer.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/Copied.h"
#include "app/kit/ShelfPanel.h"
#include "app/selftest/PreferenceKeeper.h"
#include "app/selftest/SelfTestPasteboard.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/shelf/ShelfController.h"
#include "core/history/ClipLook.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/ScreenCapture.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/Workspace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace quillmere::SelfTest {

namespace {

namespace keycode = desktop::keycode;
namespace modifier = desktop::modifier;

constexpr double grabLimit = 5;
// A little over the shelf's own quiet time after a paste.
constexpr double quietAfterPaste = 1.6;

// Frames are counted by their tasks, which may finish after the run.
struct FrameCounter {
    int written = 0;
};

class Demo {
public:
    Demo(const ShelfDemoRig& rig, ShelfController& shelf, ClipboardService& service)
        : rig_(rig), sinks_(rig.sinks), shelf_(shelf), service_(service), model_(shelf.model()), state_(shelf.state())
    {
    }

    void run();

private:
    void wait(double seconds) const { sinks_.wait(seconds, [] { return false; }); }
    void check(bool passed, const std::string& name) const { sinks_.check(passed, name); }
    void grab(const char* name);
    void key(int keyCode, desktop::ModifierFlags modifiers = 0) { rig_.key(shelf_, keyCode, modifiers); }
    int selectionIndex() const;
    void selectFirst(const std::function<bool(const ClipItem&)>& matching);
    bool panelVisible() const { return shelf_.panel().isVisible(); }
    bool panelIsKey() const { return shelf_.panel().isActiveWindow(); }
    bool hangsFromTheTop() const;

    void opening();
    void moving();
    void quickLooks();
    void searchAndDelete();
    void pasting();
    void peeking();
    void annotating();

    const ShelfDemoRig& rig_;
    const Sinks& sinks_;
    ShelfController& shelf_;
    ClipboardService& service_;
    ClipboardViewModel& model_;
    ShelfState& state_;
    std::shared_ptr<FrameCounter> frames_ = std::make_shared<FrameCounter>();
    QElapsedTimer pasted_;
};

void Demo::grab(const char* name)
{
    auto done = std::make_shared<bool>(false);
    const std::filesystem::path file = rig_.folder / ("shelf-" + std::string(name) + ".png");
    QMetaObject::invokeMethod(
        &shelf_.panel(),
        [panel = QPointer<ShelfPanel>(&shelf_.panel()), capture = rig_.captureWindow, write = rig_.writeFrame,
         frames = frames_, done, file] {
            const auto finish = [&done] { *done = true; };
            if (!panel)
                return finish();
            QImage picture;
            try {
                picture = capture(static_cast<std::uint32_t>(panel->winId()));
            } catch (const desktop::ScreenCaptureError&) {
                return finish();
            }
            const std::optional<QByteArray> png = pngData(picture);
            if (png && write(file, *png))
                ++frames->written;
            finish();
        },
        Qt::QueuedConnection);
    sinks_.wait(grabLimit, [done] { return *done; });
}

int Demo::selectionIndex() const
{
    const auto& items = model_.items();
    const auto& selected = model_.selectedID();
    for (std::size_t index = 0; selected && index < items.size(); ++index)
        if (items[index].id == *selected)
            return static_cast<int>(index);
    return 0;
}

void Demo::selectFirst(const std::function<bool(const ClipItem&)>& matching)
{
    const auto& items = model_.items();
    const auto found = std::find_if(items.begin(), items.end(), matching);
    model_.setSelectedID(found == items.end() ? std::nullopt : std::optional(found->id));
}

bool Demo::hangsFromTheTop() const
{
    const desktop::Rect frame = desktop::screens::fromQt(QRectF(shelf_.panel().frameGeometry()));
    const desktop::Point top{frame.midX(), frame.maxY() - 1};
    for (const desktop::Screen& screen : desktop::screens::all())
        if (screen.frame.contains(top))
            return std::abs(frame.maxY() - screen.frame.maxY()) < 1;
    return false;
}

void Demo::opening()
{
    shelf_.show(false);
    double before = 0;
    int index = 0;
    for (const double moment : {0.04, 0.12, 0.22, 0.40}) {
        wait(moment - before);
        before = moment;
        grab(ShelfDemo::frameNames[index++]);
    }
    wait(0.9);
    if (!panelVisible() || !state_.expanded()) {
        const auto front = desktop::Workspace::shared().frontmostApplication();
        const std::string name = front && !front->name.empty() ? front->name : "?";
        sinks_.info("another app (" + name + ") took the focus; reopening");
        shelf_.show(false);
        wait(1.2);
    }
    grab("2-open");
    check(panelVisible() && state_.expanded() && panelIsKey(), "shelf opens and takes the keyboard");
    const std::size_t cards = model_.items().size();
    check(cards == 8, "every kind of card is on the shelf (" + std::to_string(cards) + ")");
    check(hangsFromTheTop(), "shelf hangs from the top edge of the screen");
}

void Demo::moving()
{
    const int start = selectionIndex();
    for (int step = 0; step < 3; ++step) {
        key(keycode::rightArrow);
        wait(0.12);
    }
    wait(0.6);
    grab("3-moved");
    const int moved = selectionIndex();
    check(moved == start + 3,
          "→ moves the selection along the shelf (" + std::to_string(start) + " → " + std::to_string(moved) + ")");
    key(keycode::leftArrow);
    wait(0.3);
    check(selectionIndex() == start + 2, "← moves it back");
}

void Demo::quickLooks()
{
    const auto looksLike = [](auto look) {
        return [](const ClipItem& item) {
            return std::holds_alternative<decltype(look)>(ClipLook::of(item).value);
        };
    };
    selectFirst(looksLike(ClipLook::RGBA{}));
    wait(0.5);
    state_.setQuickLook(true);
    wait(0.8);
    grab("4-quicklook-colour");
    selectFirst(looksLike(ClipLook::Code{}));
    wait(0.8);
    grab("5-quicklook-code");
    state_.setQuickLook(false);
    wait(0.5);
}

void Demo::searchAndDelete()
{
    model_.setQuery("shelf");
    wait(0.6);
    grab("6-search");
    const std::size_t matches = model_.items().size();
    check(matches >= 1 && matches < 8, "typing narrows the shelf (" + std::to_string(matches) + " match)");

    model_.setQuery("");
    wait(0.5);
    const std::size_t before = model_.items().size();
    model_.setSelectedID(model_.items().empty() ? std::nullopt : std::optional(model_.items().back().id));
    wait(0.4);
    key(keycode::deleteKey, modifier::command);
    wait(0.1);
    grab("7-delete-burst");
    wait(0.8);
    check(before == model_.items().size() + 1, "Ctrl+Backspace removes the card");

    shelf_.hide();
    wait(0.1);
    grab("8-closing");
    wait(0.6);
    check(!panelVisible(), "shelf closes completely");
}

void Demo::pasting()
{
    shelf_.dryRun = true;
    shelf_.show(false);
    wait(1);
    const auto newest = model_.selected();
    check(newest && !newest->pinned, "shelf opens on the newest item, pinned ones to its left");

    model_.move(-1);
    wait(0.6);
    const std::optional<ClipItem> pasted = model_.selected();
    // As Return does: the list the user sees, not one still being read.
    if (model_.loading())
        model_.reload(false);
    if (const auto chosen = model_.selected())
        model_.onPaste(*chosen, false);
    pasted_.start();
    wait(0.05);
    grab("8b-paste-fly");
    wait(0.9);
    check(!panelVisible(), "after pasting the shelf goes away");
    if (pasted && pasted->kind == ClipKind::text)
        check(desktop::Pasteboard::general().string(desktop::pasteboardType::string) == pasted->text,
              "the pasted item is on the clipboard");
}

void Demo::peeking()
{
    Preferences& preferences = *rig_.preferences;
    preferences.setPeekOnCopy(true);
    // The shelf keeps quiet for a while after its own paste: a copy in that
    // time would never peek.
    if (pasted_.isValid())
        wait(std::max(0.0, quietAfterPaste - pasted_.elapsed() / 1000.0));
    service_.record(CopiedText{"Peek: copied while the shelf is closed", std::nullopt}, "com.apple.Safari");
    wait(0.6);
    grab("9-peek");
    check(state_.peek().has_value() && panelVisible() && !panelIsKey(),
          "a new copy peeks out of the notch without taking the keyboard");
    wait(preferences.peekSeconds() + 0.6);
    check(!panelVisible(), "the peek goes back by itself");
    check(frames_->written > 9, "captured " + std::to_string(frames_->written) + " frames of the shelf");
}

void Demo::annotating()
{
    shelf_.show(false);
    wait(1);
    const auto& items = model_.items();
    const auto picture =
        std::find_if(items.begin(), items.end(), [](const ClipItem& item) { return item.kind == ClipKind::image; });
    if (picture == items.end()) {
        check(false, "find an image to annotate using Shift-Return");
        return;
    }
    auto edited = std::make_shared<bool>(false);
    shelf_.onEditImage = [edited](const QImage&) { *edited = true; };
    model_.setSelectedID(picture->id);
    key(keycode::returnKey, modifier::shift);
    sinks_.wait(2, [edited] { return *edited; });
    check(*edited && (!panelVisible() || !state_.expanded()),
          "Shift-Return annotates the selected image and closes the shelf");
    shelf_.onEditImage = [](const QImage&) {};
}

void Demo::run()
{
    opening();
    moving();
    quickLooks();
    searchAndDelete();
    pasting();
    peeking();
    annotating();
    shelf_.hide();
}

bool writeFile(const std::filesystem::path& file, const QByteArray& data)
{
    QFile out(QString::fromStdString(file.string()));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size() && out.flush();
}

} // namespace

ShelfDemoRig ShelfDemoRig::shipped(const Sinks& sinks, const std::filesystem::path& folder)
{
    ShelfDemoRig rig;
    rig.sinks = sinks;
    rig.folder = folder;
    rig.preferences = &Preferences::shared();
    rig.localization = &Localization::shared();
    rig.mayRecordScreen = [] { return desktop::Permissions::shared().screenRecordingPreflight(); };
    rig.captureWindow = [](std::uint32_t window) { return screenCapturer::capture(window); };
    rig.writeFrame = writeFile;
    rig.key = ShelfDemo::key;
    return rig;
}

void shelfDemo(const Sinks& sinks, const std::filesystem::path& folder)
{
    shelfDemo(ShelfDemoRig::shipped(sinks, folder));
}

void shelfDemo(const ShelfDemoRig& rig)
{
    if (!rig.mayRecordScreen()) {
        rig.sinks.skip("shelf demo", "no screen recording permission");
        return;
    }
    // The user's copy and their peek choice come back however the run ends.
    const PasteboardKeeper pasteboard;
    const PreferenceKeeper peek(*rig.preferences,
                                {{&Preferences::peekOnCopy, &Preferences::setPeekOnCopy, "history.peek"}});
    std::unique_ptr<ClipboardService> service;
    try {
        auto store = std::make_unique<ClipStore>(rig.folder / "ShelfHistory");
        ShelfDemo::fill(*store, rig.folder);
        // Never started: no pasteboard watcher, no purge.
        service = std::make_unique<ClipboardService>(std::move(store), *rig.preferences);
    } catch (const std::exception&) {
        rig.sinks.check(false, "shelf demo store");
        return;
    }
    ShelfController shelf(*service, rig.preferences, rig.localization);
    Demo(rig, shelf, *service).run();
}

} // namespace quillmere::SelfTest
