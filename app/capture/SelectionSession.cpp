#include "app/capture/SelectionSession.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/ScreenCapturer.h"
#include "app/capture/SelectionGeometry.h"
#include "app/kit/Toast.h"
#include "core/capture/CaptureGeometry.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/Workspace.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace quillmere {

namespace {

bool contains(const desktop::Rect& frame, desktop::Point point)
{
    return frame.contains(point);
}

Rect localRect(const desktop::Rect& global, const desktop::Rect& screenFrame)
{
    return makeRect(global.origin.x - screenFrame.origin.x, global.origin.y - screenFrame.origin.y,
        global.size.width, global.size.height);
}

} // namespace

SelectionWindow::SelectionWindow(const desktop::ScreenShot& shot, std::vector<SelectionView::Target> targets, SelectionSession* session)
    : QWidget(nullptr,
          Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
              | Qt::NoDropShadowWindowHint)
    , view_(new SelectionView(shot, std::move(targets), session, this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The screen comes first, or the window opens on the primary one.
    if (QScreen* screen = desktop::screens::qtScreen(shot.screen))
        setScreen(screen);
    setGeometry(desktop::screens::toQt(shot.screen.frame));
}

void SelectionWindow::resizeEvent(QResizeEvent*)
{
    view_->setGeometry(rect());
}

SelectionSession::SelectionSession(std::vector<desktop::ScreenShot> shots, const std::vector<desktop::WindowInfo>& targets,
    SelectionMode mode, bool allowsWindows, QString prompt, std::optional<LastArea> lastArea, Completion completion)
    : completion_(std::move(completion))
    , mode_(mode)
    , allowsWindows_(allowsWindows)
    , prompt_(std::move(prompt))
{
    for (const desktop::ScreenShot& shot : shots) {
        std::vector<SelectionView::Target> local;
        local.reserve(targets.size());
        for (const desktop::WindowInfo& target : targets)
            local.push_back({target.number, localRect(target.bounds, shot.screen.frame)});
        windows_.emplace_back(new SelectionWindow(shot, std::move(local), this));
    }

    const desktop::Point pointer = desktop::screens::pointerLocation();
    int pointerIndex = 0;
    for (int index = 0; index < int(shots.size()); ++index)
        if (contains(shots[index].screen.frame, pointer)) {
            pointerIndex = index;
            break;
        }

    if (lastArea) {
        std::vector<LastArea::Screen> described;
        for (const desktop::ScreenShot& shot : shots)
            described.push_back({shot.screen.displayID, {shot.screen.frame.size.width, shot.screen.frame.size.height}});
        if (const auto resolved = lastArea->resolve(described, pointerIndex)) {
            lastArea_ = ResolvedLastArea{resolved->index, resolved->rect};
            windows_[resolved->index]->selectionView()->setGhost(resolved->rect);
        }
    }
}

SelectionSession::~SelectionSession()
{
    if (cursorPushed_)
        QGuiApplication::restoreOverrideCursor();
    for (const QPointer<SelectionWindow>& window : windows_)
        delete window.data();
}

void SelectionSession::begin()
{
    desktop::Workspace::shared().activateSelf();
    for (const QPointer<SelectionWindow>& window : windows_) {
        window->show();
        window->raise();
    }
    SelectionWindow* key = windowUnderPointer();
    if (!key && !windows_.empty())
        key = windows_.front();
    if (key) {
        desktop::Workspace::shared().activateWindow(key, 0);
        key->selectionView()->setFocus();
        grabInput(key, 10);
    }
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    cursorPushed_ = true;
    QPointer<SelectionSession> self(this);
    keyMonitor_ = std::make_unique<desktop::LocalKeyMonitor>([self](const desktop::KeyEvent& key, QWidget*) {
        return self ? self->handleKey(key) : false;
    });
}

void SelectionSession::grabInput(SelectionWindow* window, int attempts)
{
    // A window the server has not mapped yet cannot take the keyboard or the
    // pointer, and another client may hold them: the overlay works all the
    // same, only less tightly.
    QWindow* handle = window->windowHandle();
    if (!hasKeyboard_)
        hasKeyboard_ = handle && handle->setKeyboardGrabEnabled(true);
    pointerGrab_.take(*window);
    if ((hasKeyboard_ && pointerGrab_.held()) || attempts <= 1)
        return;
    QPointer<SelectionSession> self(this);
    QPointer<SelectionWindow> target(window);
    QTimer::singleShot(20, this, [self, target, attempts] {
        if (self && target && !self->finished_)
            self->grabInput(target, attempts - 1);
    });
}

bool SelectionSession::handleKey(const desktop::KeyEvent& key)
{
    if (!key.isDown())
        return true;
    SelectionKeyState state;
    state.mode = mode_;
    state.allowsWindows = allowsWindows_;
    state.hasLastArea = lastArea_.has_value();
    state.magnifier = Preferences::shared().captureMagnifier();
    const SelectionKeyAction action = selectionKeyAction(key, state);
    switch (action.kind) {
    case SelectionKeyAction::Kind::none:
        break;
    case SelectionKeyAction::Kind::switchMode:
        setMode(action.mode, action.clearsReference);
        break;
    case SelectionKeyAction::Kind::copyFormat:
        if (SelectionWindow* window = windowUnderPointer())
            if (const auto colour = window->selectionView()->currentColour())
                copy(QString::fromStdString(colour->formats().at(action.format)));
        break;
    case SelectionKeyAction::Kind::copyPixel:
        if (SelectionWindow* window = windowUnderPointer()) {
            const SelectionView* view = window->selectionView();
            if (const auto pointer = view->pointer()) {
                const Point pixel = view->pixelAt(*pointer);
                if (const auto rgb = pixelColor(view->shot().image, pixel.x, pixel.y))
                    copy(QString::fromStdString(CaptureGeometry::hex((*rgb)[0], (*rgb)[1], (*rgb)[2])));
            }
        }
        break;
    case SelectionKeyAction::Kind::takeLastArea:
        finish(Selection::area(windows_.at(lastArea_->window)->selectionView()->shot(), lastArea_->rect));
        break;
    case SelectionKeyAction::Kind::cancel:
        finish(Selection::cancelled());
        break;
    }
    // Every key-down stays in the overlay.
    return true;
}

void SelectionSession::setMode(SelectionMode mode, bool clearReference)
{
    mode_ = mode;
    if (clearReference)
        reference_.reset();
    refreshViews(true);
}

void SelectionSession::refreshViews(bool hover)
{
    for (const QPointer<SelectionWindow>& window : windows_) {
        if (!window)
            continue;
        if (hover)
            window->selectionView()->updateHover();
        window->selectionView()->update();
    }
}

void SelectionSession::finish(Selection selection)
{
    if (finished_)
        return;
    finished_ = true;
    if (keyMonitor_) {
        keyMonitor_->remove();
        keyMonitor_->deleteLater();
        keyMonitor_.release();
    }
    if (cursorPushed_) {
        QGuiApplication::restoreOverrideCursor();
        cursorPushed_ = false;
    }
    pointerGrab_.release();
    for (const QPointer<SelectionWindow>& window : windows_) {
        if (!window)
            continue;
        if (QWindow* handle = window->windowHandle())
            handle->setKeyboardGrabEnabled(false);
        window->hide();
        // A view's own mouse handler may be on the stack.
        window->deleteLater();
    }
    windows_.clear();
    QTimer::singleShot(0, qApp, [completion = completion_, selection = std::move(selection)]() mutable {
        if (completion)
            completion(std::move(selection));
    });
}

void SelectionSession::compare(const ScreenColor& colour)
{
    reference_ = colour;
    refreshViews(false);
}

void SelectionSession::pressed(const SelectionView* pressedView)
{
    for (const QPointer<SelectionWindow>& window : windows_) {
        if (!window || window->selectionView() == pressedView)
            continue;
        window->selectionView()->clearInteraction();
        window->selectionView()->update();
    }
}

void SelectionSession::copy(const QString& text)
{
    desktop::Pasteboard::general().setString(text.toStdString());
    finish(Selection::cancelled());
    Toast::show(L("Copied %@", text), "eyedropper");
}

SelectionWindow* SelectionSession::windowUnderPointer() const
{
    const desktop::Point pointer = desktop::screens::pointerLocation();
    for (const QPointer<SelectionWindow>& window : windows_)
        if (window && contains(window->selectionView()->shot().screen.frame, pointer))
            return window;
    return nullptr;
}

std::vector<SelectionView*> SelectionSession::viewsForTesting() const
{
    std::vector<SelectionView*> views;
    for (const QPointer<SelectionWindow>& window : windows_)
        if (window)
            views.push_back(window->selectionView());
    return views;
}

std::vector<SelectionWindow*> SelectionSession::windowsForTesting() const
{
    std::vector<SelectionWindow*> windows;
    for (const QPointer<SelectionWindow>& window : windows_)
        if (window)
            windows.push_back(window);
    return windows;
}

} // namespace quillmere
