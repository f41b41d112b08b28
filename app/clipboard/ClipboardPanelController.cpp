#include "app/clipboard/ClipboardPanelController.h"

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardView.h"
#include "app/clipboard/Paster.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/Workspace.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <array>

namespace quillmere {

namespace {

using desktop::KeyEvent;
using desktop::LocalKeyMonitor;
using desktop::ModifierFlags;
namespace keycode = desktop::keycode;
namespace modifier = desktop::modifier;
namespace screens = desktop::screens;

// The number keys 1 to 9, in order.
constexpr std::array<int, 9> numberKeys{keycode::digit1, keycode::digit2, keycode::digit3,
                                        keycode::digit4, keycode::digit5, keycode::digit6,
                                        keycode::digit7, keycode::digit8, keycode::digit9};

QString lowered(const std::string& characters)
{
    return QString::fromStdString(characters).toLower();
}

} // namespace

ClipboardPanelController::ClipboardPanelController(ClipboardService& service, Preferences* preferences,
                                                   Localization* localization)
    : preferences_(preferences ? *preferences : Preferences::shared()),
      model_(service, preferences_),
      view_(new ClipboardView(model_, localization ? *localization : Localization::shared()))
{
    panel_.setContentView(view_);
    panel_.installEventFilter(this);
    const QPointer<ClipboardPanelController> self(this);
    model_.onPaste = [self](const ClipItem& item, bool plain) {
        if (self)
            self->paste(item, plain);
    };
    model_.onClose = [self] {
        if (self)
            self->hide();
    };
    model_.onEditImage = [self](const QImage& picture) {
        if (!self)
            return;
        self->hide();
        self->onEditImage(picture);
    };
}

ClipboardPanelController::~ClipboardPanelController()
{
    removeKeyMonitor();
    panel_.removeEventFilter(this);
}

void ClipboardPanelController::show(std::uint32_t eventTime)
{
    model_.prepareForShow();
    position();
    // Hidden, it refuses the keyboard like every floating panel; showing
    // would carry that over to the window again.
    panel_.setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    panel_.show();
    panel_.raise();
    takeKeyboard(eventTime);
    view_->searchField()->setFocus();
    installKeyMonitor();
}

void ClipboardPanelController::hide()
{
    removeKeyMonitor();
    panel_.orderOut();
    panel_.setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
}

void ClipboardPanelController::toggle(std::uint32_t eventTime)
{
    if (isVisible())
        hide();
    else
        show(eventTime);
}

void ClipboardPanelController::position()
{
    const desktop::Point pointer = screens::pointerLocation();
    std::optional<desktop::Screen> screen;
    for (const desktop::Screen& each : screens::all())
        if (each.frame.contains(pointer)) {
            screen = each;
            break;
        }
    if (!screen)
        screen = screens::main();
    if (!screen)
        return;
    const desktop::Rect& visible = screen->visibleFrame;
    panel_.setFrameOrigin({visible.midX() - panel_.width() * 0.5,
                           visible.minY() + visible.size.height * heightFraction - panel_.height() * 0.5});
}

void ClipboardPanelController::installKeyMonitor()
{
    removeKeyMonitor();
    const QPointer<ClipboardPanelController> self(this);
    keyMonitor_ = std::make_unique<LocalKeyMonitor>([self](const KeyEvent& event, QWidget* window) {
        return self && window == &self->panel_ && self->handle(event);
    });
}

void ClipboardPanelController::removeKeyMonitor()
{
    if (!keyMonitor_)
        return;
    keyMonitor_->remove();
    // The monitor may be running this very key: it goes later.
    keyMonitor_.release()->deleteLater();
}

void ClipboardPanelController::paste(const ClipItem& item, bool plain)
{
    model_.putOnPasteboard(item, plain);
    hide();
    if (preferences_.pasteDirectly() && Paster::mayPostKeys())
        QTimer::singleShot(directPasteDelayMs, [] { Paster::pasteIntoFrontApp(); });
}

bool ClipboardPanelController::handle(const KeyEvent& event)
{
    const ModifierFlags flags = event.modifiers;
    const bool shift = flags & modifier::shift;
    const bool command = flags & modifier::command;
    // The key acts on the list the user sees, not on one still being read.
    if (event.keyCode != keycode::tab && model_.loading())
        model_.reload(false);

    switch (event.keyCode) {
    case keycode::returnKey:
    case keycode::keypadEnter:
        if (const std::optional<ClipItem> selected = model_.selected())
            model_.onPaste(*selected, shift);
        return true;
    case keycode::tab:
        model_.cycleFilter(shift);
        return true;
    case keycode::escape:
        if (!model_.query().empty())
            model_.setQuery("");
        else
            hide();
        return true;
    case keycode::pageUp:
        model_.move(-8);
        return true;
    case keycode::pageDown:
        model_.move(8);
        return true;
    case keycode::downArrow:
        model_.move(1);
        return true;
    case keycode::upArrow:
        model_.move(-1);
        return true;
    default:
        break;
    }
    if (!command)
        return false;
    for (std::size_t row = 0; row < numberKeys.size(); ++row)
        if (event.keyCode == numberKeys[row]) {
            model_.paste(int(row), shift);
            return true;
        }
    if (event.keyCode == keycode::deleteKey || event.keyCode == keycode::forwardDelete) {
        model_.deleteSelected();
        return true;
    }
    const QString characters = lowered(event.charactersIgnoringModifiers);
    if (characters == QLatin1String("p")) {
        model_.togglePin();
        return true;
    }
    if (characters == QLatin1String("w")) {
        hide();
        return true;
    }
    return false;
}

bool ClipboardPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &panel_ && event->type() == QEvent::WindowDeactivate) {
        // Looked at a turn later: showing may pass the keyboard back and forth.
        const QPointer<ClipboardPanelController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->keyboardLeft();
        });
    }
    return QObject::eventFilter(watched, event);
}

void ClipboardPanelController::takeKeyboard(std::uint32_t eventTime)
{
    panel_.makeKey();
    // The window may still count as focused from its last showing, which
    // keeps activateWindow() from asking again.
    if (!panel_.isActiveWindow())
        if (QWindow* window = panel_.windowHandle())
            window->requestActivate();
    desktop::Workspace::shared().activateWindow(&panel_, eventTime);
}

void ClipboardPanelController::keyboardLeft()
{
    // A context menu of the panel's own leaves it open.
    if (panel_.isVisible() && !panel_.isActiveWindow() && !QApplication::activePopupWidget())
        hide();
}

} // namespace quillmere
