#include "app/clipboard/SnippetExpander.h"

#include "app/base/Preferences.h"
#include "app/clipboard/Paster.h"
#include "core/history/ClipRules.h"
#include "core/history/SnippetText.h"
#include "core/support/Utf8.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/SyntheticEvents.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>

#include <memory>
#include <utility>

namespace quillmere {

using namespace desktop;

namespace {

// What the platform hands a tap of a key's text: at most 8 UTF-16 units.
std::string firstUnits(const std::string& characters)
{
    constexpr int maxUnits = 8;
    if (characters.size() <= maxUnits)
        return characters; // ASCII or shorter: within the limit either way
    const QString text = QString::fromStdString(characters);
    if (text.size() <= maxUnits)
        return characters;
    int cut = maxUnits;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut).toStdString();
}

bool resetsTyping(int keyCode)
{
    switch (keyCode) {
    case keycode::escape:
    case keycode::home:
    case keycode::pageUp:
    case keycode::forwardDelete:
    case keycode::end:
    case keycode::pageDown:
    case keycode::leftArrow:
    case keycode::rightArrow:
    case keycode::downArrow:
    case keycode::upArrow:
        return true;
    default:
        return false;
    }
}

// Down and up of one key, marked so the app's own tap lets them pass.
void press(int keyCode, ModifierFlags downFlags)
{
    KeyEvent down = makeKeyEvent(keyCode, downFlags, KeyEvent::Type::keyDown);
    down.modifiers = downFlags;
    down.userData = ownEventMark;
    KeyEvent up = makeKeyEvent(keyCode, 0, KeyEvent::Type::keyUp);
    up.modifiers = 0;
    up.userData = ownEventMark;
    events::postKey(down);
    events::postKey(up);
}

void pressLeftArrows(int count)
{
    for (int i = 0; i < count; ++i)
        press(keycode::leftArrow, 0);
}

} // namespace

SnippetExpander::SnippetExpander(Preferences& preferences, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , matcher_(preferences.snippets())
{
    // The list is stored after the signal: it is read at the next use.
    connect(&preferences_, &Preferences::snippetsChanged, this, [this] { stale_ = true; });
}

SnippetMatcher& SnippetExpander::current() const
{
    if (std::exchange(stale_, false))
        matcher_ = SnippetMatcher(preferences_.snippets());
    return matcher_;
}

bool SnippetExpander::enabled() const
{
    return preferences_.snippetsEnabled();
}

void SnippetExpander::keyDown(const KeyEvent& event)
{
    if (!enabled())
        return;
    if ((event.modifiers & (modifier::control | modifier::command)) || Permissions::shared().secureKeyboardEntry()) {
        current().reset();
        return;
    }
    if (event.keyCode == keycode::deleteKey) {
        current().type("\x7f");
        return;
    }
    if (resetsTyping(event.keyCode)) {
        current().reset();
        return;
    }
    if (!event.characters.empty())
        typed(firstUnits(event.characters));
}

void SnippetExpander::typed(const std::string& text)
{
    if (!enabled())
        return;
    const std::optional<Snippet> hit = current().type(text);
    if (!hit)
        return;
    // Another client's clipboard is fetched only when the snippet uses it.
    std::optional<std::string> clipboard;
    if (hit->text.find("{clipboard}") != std::string::npos)
        clipboard = Pasteboard::general().string(pasteboardType::string);
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const SnippetText::Rendered rendered = SnippetText::render(hit->text, now, clipboard, QLocale().name().toStdString(),
                                                               QTimeZone::systemTimeZoneId().toStdString());
    ++expansions_;
    const int deleting = static_cast<int>(utf8::graphemeCount(hit->abbreviation));
    if (perform) {
        perform(deleting, rendered.text, rendered.cursorFromEnd);
        return;
    }
    ++waiting_;
    QTimer::singleShot(typingDelay, Qt::PreciseTimer, this, [this, deleting, rendered] {
        --waiting_;
        replace(deleting, rendered.text, rendered.cursorFromEnd);
    });
}

void SnippetExpander::replace(int deleting, const std::string& text, int cursorFromEnd)
{
    for (int i = 0; i < deleting; ++i)
        press(keycode::deleteKey, 0);

    Pasteboard& pasteboard = Pasteboard::general();
    // A snippet still on the pasteboard from a moment ago is no copy of the
    // user's: keep the copy saved then, and drop its pending return.
    SavedPasteboard saved = borrowed_ && pasteboard.changeCount() == borrowed_->changeCount
        ? std::move(borrowed_->saved)
        : SavedPasteboard(pasteboard);
    PasteboardItem item;
    item.setString(pasteboardType::string, text);
    item.setData(std::string(ClipRules::selfCopyType), QByteArray());
    pasteboard.clearContents();
    pasteboard.writeItems({item});
    borrowed_ = Borrowed{std::move(saved), pasteboard.changeCount(), ++generation_};

    press(Paster::pasteKeyCode(KeyboardLayout::current()), modifier::command);

    if (cursorFromEnd > 0) {
        if (pasteboard.lastWriteServed()) {
            pressLeftArrows(cursorFromEnd);
        } else {
            // The application fetches the text while it goes on reading keys:
            // the caret moves once it has the text, or after a while.
            auto* poll = new QTimer(this);
            auto clock = std::make_shared<QElapsedTimer>();
            clock->start();
            poll->setInterval(5);
            connect(poll, &QTimer::timeout, this, [poll, clock, cursorFromEnd] {
                if (!Pasteboard::general().lastWriteServed() && clock->elapsed() < fetchWait.count())
                    return;
                poll->stop();
                poll->deleteLater();
                pressLeftArrows(cursorFromEnd);
            });
            poll->start();
        }
    }
    restoreLater();
}

void SnippetExpander::restoreLater()
{
    QTimer::singleShot(restoreDelay, Qt::PreciseTimer, this, [this, generation = generation_] {
        if (!borrowed_ || borrowed_->generation != generation)
            return; // a later snippet took the saved copy over
        Pasteboard& pasteboard = Pasteboard::general();
        // A copy made meanwhile stays.
        if (pasteboard.changeCount() == borrowed_->changeCount)
            borrowed_->saved.restore(pasteboard);
        borrowed_.reset();
    });
}

} // namespace quillmere
