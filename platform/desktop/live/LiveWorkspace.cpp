#include "platform/desktop/live/LiveWorkspace.h"

#include "platform/desktop/WindowTraits.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <filesystem>

namespace quillmere::desktop {

namespace {

// _NET_ACTIVE_WINDOW's source field.
constexpr std::uint32_t fromApplication = 1;
constexpr std::uint32_t fromPager = 2;

QWidget* ownWidget(xcb_window_t window)
{
    if (window == XCB_NONE)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == window)
            return widget;
    return nullptr;
}

// The same application: the same process, or the same identifier where the
// process is unknown.
// The process's executable; empty when /proc does not tell.
std::string executableOf(std::int64_t pid)
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return error ? std::string() : path.string();
}

bool sameApplication(const std::optional<RunningApplication>& a, const std::optional<RunningApplication>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    if (a->pid || b->pid)
        return a->pid == b->pid;
    return a->bundleIdentifier == b->bundleIdentifier;
}

void openFolderOf(const QUrl& file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath()));
}

} // namespace

LiveWorkspace::LiveWorkspace()
    : connection_(xcb::Connection::open())
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { refreshFront(); });
    if (!connection_)
        return;
    reader_ = std::make_unique<live::WindowReader>(*connection_);
    helper_ = xcb::createHelperWindow(*connection_);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        focusRepair_ = std::make_unique<live::StaleFocusRepair>();
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_->get(), connection_->root(), XCB_CW_EVENT_MASK, &rootEvents);
    connection_->flush();
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_->get()), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LiveWorkspace::readEvents);
    checkWindowManager();
    refreshFront();
}

LiveWorkspace::~LiveWorkspace() = default;

void LiveWorkspace::readEvents()
{
    readScheduled_ = false;
    if (!connection_ || connection_->broken()) {
        if (notifier_)
            notifier_->setEnabled(false);
        return;
    }
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_->get())) {
        const xcb::Reply<xcb_generic_event_t> event(raw);
        handle(*event);
    }
}

void LiveWorkspace::readLater() const
{
    // Replies waited for may have read events the socket no longer shows.
    if (readScheduled_)
        return;
    readScheduled_ = true;
    auto* self = const_cast<LiveWorkspace*>(this);
    QTimer::singleShot(0, self, &LiveWorkspace::readEvents);
}

void LiveWorkspace::handle(const xcb_generic_event_t& event)
{
    if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return;
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (notify.window != connection_->root())
        return;
    if (notify.atom == connection_->atom("_NET_SUPPORTING_WM_CHECK"))
        checkWindowManager();
    else if (notify.atom == connection_->atom("_NET_CLIENT_LIST"))
        described_.clear();
    else if (notify.atom == connection_->atom("_NET_ACTIVE_WINDOW"))
        refreshFront();
}

void LiveWorkspace::checkWindowManager()
{
    windowManager_ = xcb::values32(*connection_, connection_->root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW)
                         .has_value();
    readLater();
}

xcb_window_t LiveWorkspace::activeWindow() const
{
    readLater();
    if (const auto active = xcb::values32(*connection_, connection_->root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW))
        return active->empty() ? XCB_NONE : (*active)[0];
    // No window manager: the focus, followed up to its top-level window.
    const xcb::Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection_->get(), xcb_get_input_focus(connection_->get()), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT
        || focus->focus == connection_->root())
        return XCB_NONE;
    return xcb::topLevelOf(*connection_, focus->focus);
}

void LiveWorkspace::refreshFront()
{
    std::optional<RunningApplication> front;
    if (connection_) {
        const xcb_window_t window = activeWindow();
        const QWidget* own = ownWidget(window);
        if (own && isNonActivating(own))
            return; // our panels leave the user's application in front
        // Window managers clear the active window between two others: the
        // front application stays until it has no window left.
        if (window == XCB_NONE && front_
            && (front_->pid == QCoreApplication::applicationPid() || windowOf(front_->pid) != XCB_NONE))
            return;
        front = window == XCB_NONE ? std::nullopt : describe(window);
    } else if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
        front = currentApplication();
    }
    const bool changed = !sameApplication(front, front_);
    front_ = std::move(front);
    if (front_)
        front_->active = true;
    if (changed)
        emit frontApplicationChanged();
}

const live::DesktopEntries& LiveWorkspace::entries() const
{
    if (!entriesWatch_) {
        entriesWatch_ = std::make_unique<QFileSystemWatcher>();
        for (const QString& folder : live::DesktopEntries::folders())
            if (QFileInfo(folder).isDir())
                entriesWatch_->addPath(folder);
        // An application installed or removed: read the entries again when next asked.
        QObject::connect(entriesWatch_.get(), &QFileSystemWatcher::directoryChanged, entriesWatch_.get(),
                         [this] { entries_.reset(); });
    }
    if (!entries_)
        entries_ = live::DesktopEntries::scan(QLocale::system().name().toStdString());
    return *entries_;
}

std::optional<QString> LiveWorkspace::applicationPath(const std::string& identifier) const
{
    if (identifier == currentApplication().bundleIdentifier)
        return QCoreApplication::applicationFilePath();
    if (const auto entry = entries().forIdentifier(identifier))
        return QString::fromStdString(entry->path);
    return std::nullopt;
}

QIcon LiveWorkspace::iconForFile(const QString& path) const
{
    if (path == QCoreApplication::applicationFilePath())
        return QApplication::windowIcon();
    if (const auto entry = entries().atPath(path.toStdString()))
        return live::iconNamed(entry->icon);
    return Workspace::iconForFile(path);
}

QString LiveWorkspace::displayName(const QString& path) const
{
    if (path == QCoreApplication::applicationFilePath())
        return QStringLiteral("Quillmere");
    if (const auto entry = entries().atPath(path.toStdString()); entry && !entry->name.empty())
        return QString::fromStdString(entry->name);
    return Workspace::displayName(path);
}

std::optional<RunningApplication> LiveWorkspace::describe(xcb_window_t window) const
{
    if (const auto cached = described_.find(window); cached != described_.end())
        return cached->second;
    std::optional<RunningApplication> described;
    if (const auto identity = reader_->identify(window)) {
        if (identity->pid == QCoreApplication::applicationPid()) {
            described = currentApplication();
        } else {
            RunningApplication app;
            app.pid = identity->pid;
            app.bundlePath = executableOf(identity->pid);
            const auto entry = entries().find(identity->wmInstance, identity->wmClass, live::programOf(identity->pid));
            if (entry) {
                app.name = entry->name;
                app.bundleIdentifier = entry->id;
                app.icon = live::iconNamed(entry->icon);
            } else {
                app.name = !identity->wmClass.empty() ? identity->wmClass : identity->title;
                app.bundleIdentifier = !identity->wmClass.empty() ? identity->wmClass : identity->wmInstance;
            }
            if (app.icon.isNull())
                app.icon = reader_->icon(window);
            described = std::move(app);
        }
    }
    described_[window] = described;
    return described;
}

std::vector<RunningApplication> LiveWorkspace::runningApplications() const
{
    std::vector<RunningApplication> list{currentApplication()};
    if (!connection_)
        return list;
    for (const xcb_window_t window : reader_->clients()) {
        auto app = describe(window);
        if (!app)
            continue;
        const bool listed = std::any_of(list.begin(), list.end(),
            [&](const RunningApplication& other) { return sameApplication(other, app); });
        if (listed)
            continue;
        app->active = sameApplication(app, front_);
        list.push_back(std::move(*app));
    }
    readLater();
    return list;
}

std::optional<RunningApplication> LiveWorkspace::frontmostApplication() const
{
    if (connection_ && !windowManager_)
        const_cast<LiveWorkspace*>(this)->refreshFront(); // no notice of focus changes without one
    return front_;
}

RunningApplication LiveWorkspace::currentApplication() const
{
    RunningApplication self;
    self.pid = QCoreApplication::applicationPid();
    self.name = QApplication::applicationName().isEmpty() ? "Quillmere" : QApplication::applicationName().toStdString();
    self.bundleIdentifier = "app.quillmere.Quillmere";
    self.icon = QApplication::windowIcon();
    self.activationPolicy = ActivationPolicy::accessory;
    self.active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    return self;
}

xcb_window_t LiveWorkspace::windowOf(std::int64_t pid) const
{
    if (pid == QCoreApplication::applicationPid()) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !isNonActivating(widget))
                return static_cast<xcb_window_t>(widget->winId());
        return XCB_NONE;
    }
    readLater();
    // The topmost window of the process.
    auto stacking = xcb::values32(*connection_, connection_->root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
    std::vector<xcb_window_t> windows = stacking ? *stacking : reader_->clients();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if (const auto app = describe(*window); app && app->pid == pid)
            return *window;
    return XCB_NONE;
}

std::uint32_t LiveWorkspace::serverTime()
{
    std::vector<xcb::Reply<xcb_generic_event_t>> others;
    const std::uint32_t time = xcb::serverTime(*connection_, helper_, others);
    readLater();
    for (const auto& event : others)
        handle(*event);
    return time;
}

bool LiveWorkspace::activateX11Window(xcb_window_t window, std::uint32_t source, std::uint32_t time)
{
    if (windowManager_) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = connection_->atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = source;
        message.data.data32[1] = time;
        message.data.data32[2] = activeWindow();
        xcb_send_event(connection_->get(), 0, connection_->root(),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message));
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_->get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection_->get(), XCB_INPUT_FOCUS_PARENT, window, time);
    }
    connection_->flush();
    readLater();
    return true;
}

bool LiveWorkspace::activate(std::int64_t pid)
{
    if (!connection_) {
        if (pid != QCoreApplication::applicationPid())
            return false;
        if (QWidget* window = QApplication::activeWindow())
            window->activateWindow();
        return true;
    }
    const xcb_window_t window = windowOf(pid);
    if (window == XCB_NONE)
        return false;
    return activateX11Window(window, fromPager, serverTime());
}

bool LiveWorkspace::activateWindow(QWidget* window, std::uint32_t eventTime)
{
    if (!window)
        return false;
    if (!connection_) {
        window->activateWindow();
        return true;
    }
    if (!window->isVisible())
        window->show();
    return activateX11Window(static_cast<xcb_window_t>(window->winId()), fromApplication,
        eventTime ? eventTime : serverTime());
}

bool LiveWorkspace::open(const QUrl& url)
{
    // The platform's settings pages have no counterpart here.
    if (!url.isValid() || url.scheme() == QLatin1String("x-apple.systempreferences"))
        return false;
    return QDesktopServices::openUrl(url);
}

void LiveWorkspace::open(const QUrl& url, std::function<void(bool opened)> finished)
{
    if (url.scheme() != QLatin1String("mailto")) {
        const bool opened = open(url);
        QTimer::singleShot(0, this, [finished = std::move(finished), opened] { finished(opened); });
        return;
    }
    // xdg-open's exit status says whether a mail program took the link;
    // QDesktopServices answers as soon as the opener has started.
    auto* opener = new QProcess(this);
    auto done = std::make_shared<std::function<void(bool)>>(std::move(finished));
    const auto report = [opener, done](bool opened) {
        if (*done) {
            const auto callback = std::move(*done);
            *done = nullptr;
            callback(opened);
        }
        opener->deleteLater();
    };
    connect(opener, &QProcess::finished, this, [report](int code, QProcess::ExitStatus status) {
        report(status == QProcess::NormalExit && code == 0);
    });
    connect(opener, &QProcess::errorOccurred, this, [report](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            report(false);
    });
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

void LiveWorkspace::reveal(const std::vector<QUrl>& files)
{
    QStringList uris;
    for (const QUrl& file : files)
        if (file.isLocalFile())
            uris << file.toString(QUrl::FullyEncoded);
    if (uris.isEmpty())
        return;
    const QUrl first = files.front();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(first);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [first](QDBusPendingCallWatcher* finished) {
        // No file manager on the bus answers: show the folder at least.
        if (finished->isError())
            openFolderOf(first);
        finished->deleteLater();
    });
}

} // namespace quillmere::desktop
