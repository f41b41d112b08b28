#include "platform/desktop/sim/SimDesktop.h"

#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/QtKeys.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/WindowTraits.h"
#include "platform/desktop/sim/SimServices.h"
#include "platform/desktop/sim/SimStatusBar.h"
#include "platform/desktop/sim/SimWindowServer.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quillmere::desktop {

namespace {

constexpr std::int64_t firstSimulatedPid = 1000;

// The start of the character that ends before the byte offset.
std::size_t characterBefore(const std::string& text, std::size_t offset)
{
    if (offset == 0)
        return 0;
    std::size_t start = offset - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

// Keys 54 to 63 are the modifier keys: pressed alone they change flags.
bool isModifierKey(int keyCode)
{
    return keyCode >= 54 && keyCode <= 63;
}

std::shared_ptr<const KeyboardLayout> standardLayout()
{
    return {std::shared_ptr<const KeyboardLayout>(), &KeyboardLayout::usANSI()};
}

} // namespace

SimDesktop& SimDesktop::shared()
{
    static SimDesktop* desktop = new SimDesktop; // lives as long as the process
    return *desktop;
}

SimDesktop::SimDesktop()
    : workspace_(std::make_unique<SimWorkspace>(*this))
    , permissionService_(std::make_unique<SimPermissions>(*this))
    , hotKeys_(std::make_unique<SimHotKeyCenter>(*this))
    , windowServer_(std::make_unique<SimWindowServer>(*this))
    , statusBar_(std::make_unique<SimStatusBar>())
{
    if (qApp)
        qApp->installEventFilter(this);
    reset();
    // A headless run may start with permissions taken away, as a user can.
    applyPermissionList(permissions, qEnvironmentVariable("QUILLMERE_SIM_PERMISSIONS").toStdString());
    // And with what the user had copied, as another process would find it.
    if (const QString file = qEnvironmentVariable("QUILLMERE_SIM_PASTEBOARD"); !file.isEmpty())
        pasteboard_.mirror(file.toStdString());
}

void SimDesktop::applyPermissionList(PermissionFlags& flags, std::string_view list)
{
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string_view entry = list.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = entry.substr(0, equals);
        const std::string_view value = entry.substr(equals + 1);
        if (value != "granted" && value != "denied")
            continue;
        const bool granted = value == "granted";
        if (name == "screen-recording")
            flags.screenRecording = granted;
        else if (name == "accessibility")
            flags.accessibility = granted;
        else if (name == "event-tap")
            flags.eventTap = granted;
    }
}

SimDesktop::~SimDesktop() = default;

void SimDesktop::reset()
{
    applications_.clear();
    nextPid_ = firstSimulatedPid;
    takenChords_.clear();
    queue_.clear();
    permissions = {};
    accessibilityPrompts = 0;
    screenRecordingRequests = 0;
    sounds.clear();
    openedURLs.clear();
    openingFails = false;
    launchedPrograms.clear();
    relaunches = 0;
    relaunchFails = false;
    revealedFiles.clear();
    postedMouseEvents.clear();
    postedScrolls.clear();
    pressedButtons_ = 0;
    compositing = true;
    pasteboard_.reset();
    if (layout_)
        retiredLayouts_.push_back(layout_);
    layout_ = standardLayout();
    hotKeys_->reset();
    frontPid_ = addApplication("Finder", "com.apple.finder");
    windowServer_->reset();
    statusBar_->reset();
    if (const auto first = screens::main())
        movePointer({first->frame.midX(), first->frame.midY()});
}

std::int64_t SimDesktop::addApplication(const std::string& name, const std::string& bundleIdentifier, ActivationPolicy policy)
{
    SimApplication app;
    app.pid = nextPid_++;
    app.name = name;
    app.bundleIdentifier = bundleIdentifier;
    app.activationPolicy = policy;
    app.bundlePath = "/Applications/" + name + ".app";
    applications_.push_back(std::move(app));
    return applications_.back().pid;
}

void SimDesktop::removeApplication(std::int64_t pid)
{
    std::erase_if(applications_, [pid](const SimApplication& app) { return app.pid == pid; });
    std::erase_if(takenChords_, [pid](const auto& entry) { return entry.second == pid; });
    if (frontPid_ == pid)
        makeFront(applications_.empty() ? selfPid() : applications_.front().pid);
}

SimApplication* SimDesktop::application(std::int64_t pid)
{
    for (SimApplication& app : applications_)
        if (app.pid == pid)
            return &app;
    return nullptr;
}

SimApplication* SimDesktop::application(const std::string& bundleIdentifier)
{
    for (SimApplication& app : applications_)
        if (app.bundleIdentifier == bundleIdentifier)
            return &app;
    return nullptr;
}

std::int64_t SimDesktop::selfPid() const
{
    return QCoreApplication::applicationPid();
}

bool SimDesktop::makeFront(std::int64_t pid)
{
    if (pid != selfPid() && !application(pid))
        return false;
    if (frontPid_ != pid) {
        frontPid_ = pid;
        if (pid != selfPid())
            takeKeyFromSelf();
        else if (keyThief_)
            keyThief_->hide();
        workspace_->announceFrontChange();
    }
    return true;
}

void SimDesktop::takeKeyFromSelf(bool evenWithoutActiveWindow)
{
    // Another application going front takes the keyboard from the app's key
    // window: a window of the desktop's own becomes the active one.
    if (!qApp || (!QApplication::activeWindow() && !evenWithoutActiveWindow))
        return;
    if (!keyThief_) {
        keyThief_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        keyThief_->setObjectName(QStringLiteral("simOtherApplication"));
        keyThief_->setGeometry(0, 0, 1, 1);
    }
    keyThief_->show();
    keyThief_->activateWindow();
    QApplication::setActiveWindow(keyThief_);
}

void SimDesktop::movePointer(Point location)
{
    pointer_ = location;
    QCursor::setPos(screens::toQt(location).toPoint());
    const std::vector<GlobalPointerMonitor*> monitors = pointerMonitors_;
    for (const GlobalPointerMonitor* monitor : monitors)
        monitor->moved(location);
}

void SimDesktop::clickPointer(PointerButton button)
{
    if (button != PointerButton::left && button != PointerButton::right)
        return;
    const std::vector<EventTap*> taps = taps_;
    for (const EventTap* tap : taps)
        if (tap->isEnabled())
            tap->pointerDown();
    const std::vector<GlobalPointerMonitor*> monitors = pointerMonitors_;
    for (const GlobalPointerMonitor* monitor : monitors)
        monitor->pressed(pointer_, button);
}

void SimDesktop::holdButton(PointerButton button, bool held)
{
    const unsigned bit = button == PointerButton::left ? 1u : button == PointerButton::right ? 2u : 4u;
    pressedButtons_ = held ? pressedButtons_ | bit : pressedButtons_ & ~bit;
}

void SimDesktop::timeOutTaps()
{
    const std::vector<EventTap*> taps = taps_;
    for (EventTap* tap : taps)
        if (tap->isEnabled())
            tap->disable(EventTap::Notice::disabledByTimeout);
}

void SimDesktop::setKeyboardLayout(const KeyboardLayout& layout)
{
    retiredLayouts_.push_back(layout_);
    layout_ = std::make_shared<const KeyboardLayout>(layout);
}

void SimDesktop::takeChord(std::int64_t pid, int keyCode, std::uint32_t carbonModifiers)
{
    takenChords_[{keyCode, carbonModifiers}] = pid;
}

void SimDesktop::releaseChord(int keyCode, std::uint32_t carbonModifiers)
{
    takenChords_.erase({keyCode, carbonModifiers});
}

bool SimDesktop::isChordTaken(int keyCode, std::uint32_t carbonModifiers) const
{
    return takenChords_.contains({keyCode, carbonModifiers});
}

void SimDesktop::post(const KeyEvent& event)
{
    queue_.push_back({event, nullptr, false});
    scheduleDelivery();
}

void SimDesktop::post(const KeyEvent& event, QWidget* window)
{
    queue_.push_back({event, window, true});
    scheduleDelivery();
}

void SimDesktop::scheduleDelivery()
{
    if (!deliveryScheduled_) {
        deliveryScheduled_ = true;
        QTimer::singleShot(0, this, [this] { deliverPostedEvents(); });
    }
}

void SimDesktop::pressKey(int keyCode, ModifierFlags modifiers)
{
    post(makeKeyEvent(keyCode, modifiers, KeyEvent::Type::keyDown));
    post(makeKeyEvent(keyCode, modifiers, KeyEvent::Type::keyUp));
}

void SimDesktop::deliverPostedEvents()
{
    deliveryScheduled_ = false;
    while (!queue_.empty()) {
        const Posted posted = queue_.front();
        queue_.pop_front();
        if (!posted.addressed)
            deliver(posted.event);
        else if (posted.window)
            sendKeyToWindow(*posted.window, posted.event);
    }
}

int SimDesktop::beeps() const
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "beep"));
}

void SimDesktop::addTap(EventTap* tap)
{
    taps_.insert(taps_.begin(), tap);
}

void SimDesktop::removeTap(EventTap* tap)
{
    std::erase(taps_, tap);
}

void SimDesktop::addGlobalMonitor(GlobalKeyMonitor* monitor)
{
    globalMonitors_.push_back(monitor);
}

void SimDesktop::removeGlobalMonitor(GlobalKeyMonitor* monitor)
{
    std::erase(globalMonitors_, monitor);
}

void SimDesktop::addPointerMonitor(GlobalPointerMonitor* monitor)
{
    pointerMonitors_.push_back(monitor);
}

void SimDesktop::removePointerMonitor(GlobalPointerMonitor* monitor)
{
    std::erase(pointerMonitors_, monitor);
}

void SimDesktop::deliver(const KeyEvent& event)
{
    // Session taps first, head first; a tap may swallow the key. Nobody
    // watches keys typed into secure entry.
    const bool watched = !permissions.secureKeyboardEntry && !isModifierKey(event.keyCode);
    if (event.isDown() && watched) {
        const std::vector<EventTap*> taps = taps_;
        for (const EventTap* tap : taps)
            if (tap->isEnabled() && !tap->keyDown(event))
                return;
    }
    const std::uint32_t chord = carbonModifiers(event.modifiers);
    if (event.isDown() && hotKeys_->press(event.keyCode, chord))
        return;
    if (event.isDown()) {
        if (auto taken = takenChords_.find({event.keyCode, chord}); taken != takenChords_.end()) {
            if (SimApplication* owner = application(taken->second))
                ++owner->hotKeyPresses;
            return;
        }
    }
    if (isSelfFront()) {
        deliverToSelf(event);
        return;
    }
    SimApplication* front = application(frontPid_);
    if (!front)
        return;
    if (event.isDown() && watched) {
        const std::vector<GlobalKeyMonitor*> monitors = globalMonitors_;
        for (const GlobalKeyMonitor* monitor : monitors)
            monitor->deliver(event);
    }
    receive(*front, event, pasteboard_.string(pasteboardType::string).value_or(""));
}

void SimDesktop::deliverToSelf(const KeyEvent& event)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        sendKey(*target, event);
}

void SimDesktop::receive(SimApplication& app, const KeyEvent& event, const std::string& pasteboardText)
{
    app.received.push_back(event);
    if (!event.isDown())
        return;
    const bool command = event.modifiers & modifier::command;
    const bool control = event.modifiers & modifier::control;
    const KeyboardLayout* layout = KeyboardLayout::current();
    const std::size_t caret = app.caret();
    const auto insert = [&](const std::string& typed) { app.text.insert(caret, typed); };
    if (command && layout && layout->translate(event.keyCode) == "v") {
        insert(pasteboardText);
        app.pastes.push_back(pasteboardText);
        return;
    }
    if (command || control)
        return;
    if (event.keyCode == keycode::deleteKey) {
        app.text.erase(characterBefore(app.text, caret), caret - characterBefore(app.text, caret));
        return;
    }
    if (event.keyCode == keycode::leftArrow) {
        app.caretFromEnd = app.text.size() - characterBefore(app.text, caret);
        return;
    }
    const std::string& typed = event.characters;
    if (!typed.empty() && static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7f)
        insert(typed);
}

bool SimDesktop::eventFilter(QObject* watched, QEvent* event)
{
    // A click on one of the app's ordinary windows makes the app front, as
    // on the real desktop; its floating panels never do.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (!isNonActivating(widget))
            makeFront(selfPid());
    }
    // A menu leaves the keyboard with the window it opened over, as menus
    // do on a real desktop; the offscreen platform activates it.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->windowType() == Qt::Popup) {
        if (event->type() == QEvent::Show && !QApplication::activePopupWidget())
            keyBeforeMenu_ = QApplication::activeWindow();
        else if (event->type() == QEvent::Hide && keyBeforeMenu_ && keyBeforeMenu_->isVisible()) {
            const QPointer<QWidget> key = std::exchange(keyBeforeMenu_, nullptr);
            if (!QApplication::activePopupWidget() && !QApplication::activeWindow())
                if (QWindow* window = key->windowHandle())
                    window->requestActivate();
        }
    }
    // The offscreen platform activates every window it shows, some a turn
    // later; a panel shown without being made key gives the keyboard back
    // to the window that had it, or to none, as on a real desktop.
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
        if (window && isNonActivating(widget) && window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
            QTimer::singleShot(0, this, [this, panel = QPointer<QWidget>(widget)] { giveKeyBack(panel); });
        else if (window)
            lastKey_ = widget;
    }
    // A panel that held the keyboard for another front application hands
    // it back to that application when it hides.
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && isNonActivating(widget) && !isSelfFront() && widget->windowHandle()
            && QGuiApplication::focusWindow() == widget->windowHandle())
            takeKeyFromSelf(true);
    }
    return false;
}

void SimDesktop::giveKeyBack(const QPointer<QWidget>& panel)
{
    const QWindow* window = panel ? panel->windowHandle() : nullptr;
    if (!window || QApplication::activeWindow() != panel || !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    QApplication::setActiveWindow(lastKey_ && lastKey_->isVisible() ? lastKey_.data() : nullptr);
}

} // namespace quillmere::desktop
