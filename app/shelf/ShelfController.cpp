#include "app/shelf/ShelfController.h"

#include "app/base/Localization.h"
#include "app/base/MenuBarClock.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/kit/ShelfPanel.h"
#include "app/shelf/ShelfView.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/MenuBarExtras.h"
#include "platform/desktop/PointerMonitor.h"
#include "platform/desktop/StatusBar.h"
#include "platform/foundation/Log.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

constexpr double notchlessWidth = 190;
constexpr double panelHeightShare = 0.94;

} // namespace

ShelfController::ShelfController(ClipboardService& service, Preferences* preferences, Localization* localization)
    : preferences_(preferences ? *preferences : Preferences::shared())
    , panel_(std::make_unique<ShelfPanel>())
    , model_(service, preferences_)
{
    const QPointer<ShelfController> self(this);
    view_ = new ShelfView(
        model_, state_, localization ? *localization : Localization::shared(),
        [self] {
            if (self)
                self->hide();
        },
        [self] {
            if (self)
                self->showFullHistory();
        });
    panel_->setContentView(view_);
    panel_->installEventFilter(this);
    // Clear pixels beside the ribbon let presses through to the windows below.
    connect(view_, &ShelfView::shapeChanged, this, [this] {
        panel_->setHitRegion(view_->inputRegion());
        panel_->setPaintedRegion(view_->paintedRegion());
    });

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
        self->hide([self, picture] {
            if (self)
                self->onEditImage(picture);
        });
    };

    if (const auto top = newest())
        lastTop_ = Seen{top->id, top->used};
    connect(&service, &ClipboardService::revisionChanged, this, [this] {
        QMetaObject::invokeMethod(this, [this] { historyChanged(); }, Qt::QueuedConnection);
    });
}

ShelfController::~ShelfController()
{
    removeKeyMonitor();
    panel_->removeEventFilter(this);
}

ShelfController::Wait ShelfController::after(double seconds, std::function<void()> work)
{
    auto token = std::make_unique<QObject>();
    MenuBarClock::shared().after(static_cast<int>(std::lround(seconds * 1000)), token.get(), std::move(work));
    return token;
}

bool ShelfController::reducedMotion() const
{
    return desktop::MenuBarExtras::shared().reducedMotion();
}

bool ShelfController::isOpen() const
{
    return panel_->isVisible() && state_.expanded();
}

void ShelfController::toggle(std::uint32_t eventTime)
{
    if (isOpen())
        hide();
    else
        show(false, eventTime);
}

void ShelfController::show(bool byHover, std::uint32_t eventTime)
{
    const auto screen = screenUnderPointer();
    if (!screen)
        return;
    openedByHover_ = byHover;
    leaveTimer_.reset();
    peekTimer_.reset();
    closing_ = false;
    state_.motion = !reducedMotion();
    model_.prepareForShow();

    const auto& items = model_.items();
    const auto unpinned = std::find_if(items.begin(), items.end(), [](const ClipItem& item) { return !item.pinned; });
    if (unpinned != items.end())
        model_.setSelectedID(unpinned->id);
    else
        model_.setSelectedID(items.empty() ? std::nullopt : std::optional(items.front().id));

    state_.setQuickLook(false);
    state_.setFlying(std::nullopt);
    state_.setVanishing(std::nullopt);
    state_.setBurst(std::nullopt);
    place(*screen);
    panel_->setIgnoresMouseEvents(false);

    previousApp_ = desktop::Workspace::shared().frontOtherThanSelf(previousApp_);

    const bool selfWasFront = desktop::Workspace::shared().isSelfFront();
    panel_->orderFrontRegardless();
    takeKeyboard(eventTime);
    installKeyMonitor();
    // On X11 a window that takes the keyboard makes its application active,
    // and on closing the window manager may hand the focus to anyone.
    activatedSelf_ = desktop::backend() == desktop::Backend::live && !selfWasFront;

    MenuBarClock::shared().after(60, this, [this, eventTime] {
        if (!state_.expanded() || closing_ || panel_->isActiveWindow())
            return;
        auto& workspace = desktop::Workspace::shared();
        activatedSelf_ = activatedSelf_ || !workspace.isSelfFront();
        workspace.activateSelf();
        takeKeyboard(eventTime);
    });

    const bool motion = state_.motion;
    const ShelfAnimation opening = motion ? ShelfAnimation::spring(0.46, 0.74) : ShelfAnimation::easeOut(0.15);
    state_.setPeek(std::nullopt, opening);
    state_.setExpanded(true, opening);
    MenuBarClock::shared().after(motion ? 120 : 0, this, [this] {
        if (!state_.expanded() || closing_)
            return;
        state_.setContentVisible(true);
        state_.setFocusSearch(state_.focusSearch() + 1);
    });
}

void ShelfController::takeKeyboard(std::uint32_t eventTime)
{
    panel_->makeKey();
    // A window that still counts as focused from its last showing would
    // keep activateWindow() from asking again.
    if (!panel_->isActiveWindow())
        if (QWindow* window = panel_->windowHandle())
            window->requestActivate();
    desktop::Workspace::shared().activateWindow(panel_.get(), eventTime);
}

std::optional<desktop::Screen> ShelfController::screenAt(desktop::Point point)
{
    // The top row belongs to the screen, the bottom row to the one below.
    for (const auto& screen : desktop::screens::all()) {
        const auto& f = screen.frame;
        if (point.x >= f.minX() && point.x < f.maxX() && point.y > f.minY() && point.y <= f.maxY())
            return screen;
    }
    return std::nullopt;
}

std::optional<desktop::Screen> ShelfController::screenUnderPointer() const
{
    auto screen = screenAt(desktop::screens::pointerLocation());
    if (!screen)
        screen = desktop::screens::main();
    if (!screen) {
        const auto all = desktop::screens::all();
        if (!all.empty())
            screen = all.front();
    }
    if (!screen && !noScreenLogged_) {
        const_cast<ShelfController*>(this)->noScreenLogged_ = true;
        logging::app().error("The shelf has no screen to open on.");
    }
    return screen;
}

void ShelfController::place(const desktop::Screen& screen)
{
    const desktop::Rect& f = screen.frame;
    const double height = panelHeightShare * f.size.height;
    panel_->resize(static_cast<int>(std::lround(f.size.width)), static_cast<int>(std::lround(height)));
    panel_->setFrameOrigin({f.minX(), f.maxY() - height});
    const double menuBar = std::max(f.maxY() - screen.visibleFrame.maxY(), desktop::StatusBar::system().thickness());
    const auto notch = desktop::MenuBarExtras::shared().notch(screen);
    const double notchWidth = notch ? notch->size.width : notchlessWidth;
    state_.geometry = ShelfGeometry{{notchWidth, menuBar}, menuBar, f.size.width, height};
}

void ShelfController::hide(std::function<void()> then)
{
    if (!panel_->isVisible() || closing_) {
        if (then)
            then();
        return;
    }
    closing_ = true;
    openedByHover_ = false;
    leaveTimer_.reset();
    removeKeyMonitor();
    handBackFocus();

    const bool motion = state_.motion;
    state_.setContentVisible(false, ShelfAnimation::easeIn(motion ? 0.14 : 0.1));
    // The last step holds the controller: it runs as long as the app does.
    MenuBarClock::shared().after(motion ? 80 : 0, this, [this, motion, then = std::move(then)]() mutable {
        state_.setExpanded(false, motion ? ShelfAnimation::spring(0.34, 0.9) : ShelfAnimation::easeIn(0.12));
        state_.setQuickLook(false, motion ? ShelfAnimation::spring(0.34, 0.9) : ShelfAnimation::easeIn(0.12));
        MenuBarClock::shared().after(motion ? 300 : 120, this, [this, then = std::move(then)] {
            if (!closing_)
                return;
            closing_ = false;
            panel_->orderOut();
            state_.setFlying(std::nullopt);
            state_.setBurst(std::nullopt);
            if (then)
                then();
        });
    });
}

void ShelfController::handBackFocus()
{
    if (!std::exchange(activatedSelf_, false))
        return;
    if (previousApp_)
        desktop::Workspace::shared().activate(previousApp_->pid);
}

void ShelfController::showFullHistory()
{
    const QPointer<ShelfController> self(this);
    hide([self] {
        if (self)
            self->openFullHistory();
    });
}

void ShelfController::resignedKey()
{
    if (!state_.expanded() || closing_ || state_.flying())
        return;
    // A card's own menu keeps the shelf open.
    if (QApplication::activePopupWidget())
        return;
    hide();
}

bool ShelfController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_.get() && event->type() == QEvent::WindowDeactivate)
        resignedKey();
    return QObject::eventFilter(watched, event);
}

void ShelfController::installKeyMonitor()
{
    removeKeyMonitor();
    const QPointer<ShelfController> self(this);
    keyMonitor_ = std::make_unique<desktop::LocalKeyMonitor>([self](const desktop::KeyEvent& event, QWidget* window) {
        return self && window == self->panel_.get() && self->handle(event);
    });
}

void ShelfController::removeKeyMonitor()
{
    if (!keyMonitor_)
        return;
    keyMonitor_->remove();
    // The monitor may be running this very key: it goes later.
    keyMonitor_.release()->deleteLater();
}

} // namespace quillmere
