#include "platform/desktop/sim/SimWindowServer.h"

#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimScenery.h"
#include "platform/desktop/sim/SimServices.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace quillmere::desktop {

namespace {

constexpr std::uint32_t firstWindowNumber = 0x10000;
// The scale the simulated applications draw their windows at: the finest screen's.
constexpr double contentScale = 2;

// A window's place on a screen: screen-local points, y down.
QRectF onScreen(const Rect& frame, const Screen& screen)
{
    return {frame.minX() - screen.frame.minX(), screen.frame.maxY() - frame.maxY(), frame.size.width, frame.size.height};
}

// Where a window of this app sits, as window-list layers go.
int layerOf(const QWidget& widget)
{
    if (widget.windowType() == Qt::Popup)
        return 101;
    if (widget.windowFlags() & Qt::WindowStaysOnTopHint)
        return 3;
    return 0;
}

// The part of a picture that fills an area of another shape: the middle,
// cut on the two sides that stick out.
QRectF filling(QSize picture, QSizeF area)
{
    const QSizeF cut = area.scaled(QSizeF(picture), Qt::KeepAspectRatio);
    return {(picture.width() - cut.width()) / 2, (picture.height() - cut.height()) / 2, cut.width(), cut.height()};
}

// The drawn wallpaper of a size, made once per process: every reset of the
// simulated desktop shows the same one.
QImage drawnWallpaper(QSize pixels, int variant)
{
    static std::map<std::tuple<int, int, int>, QImage> drawn;
    QImage& picture = drawn[{pixels.width(), pixels.height(), variant}];
    if (picture.isNull())
        picture = scenery::wallpaper(pixels, variant);
    return picture;
}

// The screen that shows the middle of a frame, else the main one.
std::optional<Screen> screenShowing(const Rect& frame)
{
    for (const Screen& screen : screens::all())
        if (screen.frame.contains({frame.midX(), frame.midY()}))
            return screen;
    return screens::main();
}

// The viewport of a scrolling window between its bars, at its offset.
QImage scrolledContent(const SimScrollingContent& scrolling, QSize pixels)
{
    QImage content(pixels, QImage::Format_RGB32);
    content.fill(Qt::white);
    QPainter painter(&content);
    const int viewport = pixels.height() - scrolling.header.height() - scrolling.footer.height();
    painter.drawImage(QPoint(0, 0), scrolling.header);
    painter.drawImage(QPoint(0, scrolling.header.height()), scrolling.page,
        QRect(0, scrolling.offset, pixels.width(), viewport));
    painter.drawImage(QPoint(0, pixels.height() - scrolling.footer.height()), scrolling.footer);
    return content;
}

void moveScrolling(SimWindow& window, double points)
{
    SimScrollingContent& scrolling = *window.scrolling;
    const QSize pixels = pixelSize(window.frame.size, scrolling.scale);
    const int viewport = pixels.height() - scrolling.header.height() - scrolling.footer.height();
    const int last = std::max(0, scrolling.page.height() - viewport);
    const double moved = std::round(points * scrolling.scale);
    scrolling.offset = int(std::clamp(double(scrolling.offset) + moved, 0.0, double(last)));
    window.content = scrolledContent(scrolling, pixels);
}

} // namespace

SimWindowServer::SimWindowServer(SimDesktop& desktop) : desktop_(desktop)
{
    if (qApp)
        qApp->installEventFilter(this);
}

SimWindowServer::~SimWindowServer() = default;

void SimWindowServer::reset()
{
    wallpapers_.clear();
    windows_.clear();
    nextNumber_ = firstWindowNumber;
    missingDisplays_.clear();
    closingBeforeGrab_.clear();
    populate();
}

void SimWindowServer::populate()
{
    const SimApplication* finder = desktop_.application("com.apple.finder");
    if (!finder)
        return;
    const auto add = [&](Rect frame, QImage content) {
        SimWindow window;
        window.ownerPid = finder->pid;
        window.frame = frame;
        window.content = std::move(content);
        addWindow(std::move(window));
    };
    // Back to front, so the notes end up in front.
    const Rect pictures{{1800, 120}, {900, 560}};
    add(pictures, scenery::folderWindow(pictures.size, contentScale, "Pictures",
        {"Harbour at dusk.jpg", "Lantern festival.png", "Team photo 2024.heic", "Whiteboard.png"}));
    const Rect downloads{{720, 140}, {520, 340}};
    add(downloads, scenery::folderWindow(downloads.size, contentScale, "Downloads",
        {"Quarterly report.pdf", "Invoice 2291.pdf", "Slides (final).key", "会议记录.txt"}));
    const Rect notes{{160, 300}, {640, 380}};
    add(notes, scenery::documentWindow(notes.size, contentScale, "Notes.txt",
        {"Meeting notes", "Send the slides to ada.lovelace@example.com", "会议改到星期四下午三点。",
            "Budget review at 14:30 in room 4B"}));
}

void SimWindowServer::setWallpaper(const std::string& screenName, QImage picture)
{
    wallpapers_[screenName] = {std::move(picture), {}, ++wallpaperRevision_};
}

void SimWindowServer::setWallpaperFile(const std::string& screenName, const QString& path)
{
    wallpapers_[screenName] = {{}, path, ++wallpaperRevision_};
}

const SimWindowServer::Wallpaper& SimWindowServer::wallpaperOf(const Screen& screen)
{
    if (const auto found = wallpapers_.find(screen.name); found != wallpapers_.end())
        return found->second;
    // Drawn on first use: most tests never look at it.
    const auto all = screens::all();
    const auto index = std::find_if(all.begin(), all.end(), [&](const Screen& s) { return s.name == screen.name; }) - all.begin();
    setWallpaper(screen.name, drawnWallpaper(pixelSize(screen.frame.size, screen.backingScale), static_cast<int>(index)));
    return wallpapers_.at(screen.name);
}

QImage SimWindowServer::wallpaperPicture(const Screen& screen)
{
    const Wallpaper& wallpaper = wallpaperOf(screen);
    return wallpaper.file.isEmpty() ? wallpaper.picture : QImage(wallpaper.file);
}

std::uint32_t SimWindowServer::addWindow(SimWindow window)
{
    if (window.number == 0)
        window.number = nextNumber_++;
    if (window.ownerName.empty())
        if (const SimApplication* owner = desktop_.application(window.ownerPid))
            window.ownerName = owner->name;
    if (window.scrolling)
        moveScrolling(window, 0);
    const auto front = std::find_if(windows_.begin(), windows_.end(),
        [&](const SimWindow& other) { return other.layer <= window.layer; });
    const std::uint32_t number = window.number;
    windows_.insert(front, std::move(window));
    return number;
}

void SimWindowServer::removeWindow(std::uint32_t number)
{
    std::erase_if(windows_, [number](const SimWindow& window) { return window.number == number; });
}

void SimWindowServer::bringToFront(std::uint32_t number)
{
    const auto found = std::find_if(windows_.begin(), windows_.end(), [number](const SimWindow& w) { return w.number == number; });
    if (found == windows_.end())
        return;
    SimWindow window = std::move(*found);
    windows_.erase(found);
    addWindow(std::move(window));
}

void SimWindowServer::scrollWindow(std::uint32_t number, double points)
{
    if (SimWindow* found = window(number); found && found->scrolling)
        moveScrolling(*found, points);
}

bool SimWindowServer::scrollAt(Point location, double points)
{
    // Front to back: the first window under the point takes the wheel.
    for (SimWindow& window : windows_) {
        if (!window.frame.contains(location))
            continue;
        if (!window.scrolling)
            return false;
        moveScrolling(window, points * window.scrolling->wheelSpeed);
        return true;
    }
    return false;
}

SimWindow* SimWindowServer::window(std::uint32_t number)
{
    for (SimWindow& window : windows_)
        if (window.number == number)
            return &window;
    return nullptr;
}

void SimWindowServer::setDisplayMissing(std::uint32_t displayID, bool missing)
{
    if (missing)
        missingDisplays_.insert(displayID);
    else
        missingDisplays_.erase(displayID);
}

std::vector<QWidget*> SimWindowServer::ownWindows() const
{
    std::vector<QWidget*> shown;
    for (const QPointer<QWidget>& widget : shownOrder_)
        if (widget && widget->isVisible())
            shown.push_back(widget);
    return shown;
}

bool SimWindowServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            std::erase_if(shownOrder_, [widget](const QPointer<QWidget>& w) { return !w || w == widget; });
            shownOrder_.insert(shownOrder_.begin(), widget);
        }
    }
    return false;
}

void SimWindowServer::requirePermission() const
{
    if (!desktop_.permissions.screenRecording)
        throw ScreenCaptureError(ScreenCaptureError::Kind::permissionDeclined,
            "The user declined screen recording for this application.");
}

namespace {

bool isDecorated(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// A plain bar: close and minimise buttons on the left, the title in the middle.
void paintTitleBar(QPainter& painter, const QRectF& bar, const QString& title, const QFont& font)
{
    painter.fillRect(bar, QColor(0xec, 0xec, 0xec));
    painter.fillRect(QRectF(bar.left(), bar.bottom() - 1, bar.width(), 1), QColor(0xc8, 0xc8, 0xc8));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double middle = bar.center().y();
    painter.setBrush(QColor(0xff, 0x5f, 0x57));
    painter.drawEllipse(QPointF(bar.left() + 16, middle), 6, 6);
    painter.setBrush(QColor(0xfe, 0xbc, 0x2e));
    painter.drawEllipse(QPointF(bar.left() + 36, middle), 6, 6);
    painter.setPen(QColor(0x4a, 0x4a, 0x4a));
    painter.setFont(font);
    painter.drawText(bar.adjusted(56, 0, -56, 0), Qt::AlignCenter,
                     QFontMetrics(font).elidedText(title, Qt::ElideRight, int(bar.width() - 112)));
}

} // namespace

ScreenCapture::OwnPicture SimWindowServer::ownWindowPicture(QWidget& window)
{
    QImage content = window.grab().toImage();
    if (!isDecorated(window) || content.isNull())
        return {content, QPointF(0, 0)};
    const double ratio = content.devicePixelRatio();
    const QSizeF points(window.width(), window.height() + titleBarHeight);
    QImage framed((points * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    framed.setDevicePixelRatio(ratio);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    QFont font = window.font();
    font.setPointSizeF(13 * 72.0 / 96);
    font.setWeight(QFont::DemiBold);
    paintTitleBar(painter, QRectF(0, 0, points.width(), titleBarHeight), window.windowTitle(), font);
    painter.drawImage(QRectF(0, titleBarHeight, window.width(), window.height()), content);
    return {framed, QPointF(0, titleBarHeight)};
}

bool SimWindowServer::displayPresent(const Screen& screen) const
{
    return screen.displayID != 0 && !missingDisplays_.contains(screen.displayID) && screens::qtScreen(screen);
}

QImage SimWindowServer::compose(const Screen& screen, const QRectF& area, QSize pixels,
    const std::vector<const QWidget*>& letThrough)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Screen-local points (y down) to the picture's pixels. Drawing into
    // whole pixel rectangles without a transform lets pictures drawn at the
    // screen's scale go in as plain copies.
    const double sx = pixels.width() / area.width();
    const double sy = pixels.height() / area.height();
    const auto toPixels = [&](const QRectF& points) {
        return QRectF((points.x() - area.x()) * sx, (points.y() - area.y()) * sy, points.width() * sx, points.height() * sy);
    };
    const QRectF whole(0, 0, screen.frame.size.width, screen.frame.size.height);
    const QImage wallpaper = wallpaperPicture(screen);
    painter.drawImage(toPixels(whole), wallpaper, filling(wallpaper.size(), whole.size()));
    for (auto window = windows_.rbegin(); window != windows_.rend(); ++window) {
        const QRectF target = toPixels(onScreen(window->frame, screen));
        if (!target.intersects(image.rect()))
            continue;
        painter.setOpacity(window->alpha.value_or(1));
        painter.drawImage(target, window->content);
    }
    painter.setOpacity(1);
    // This app's own windows that may appear, in the order shown.
    const std::vector<QWidget*> own = ownWindows();
    const QPoint screenTopLeft = screens::toQt(screen.frame).topLeft();
    for (auto widget = own.rbegin(); widget != own.rend(); ++widget) {
        if (std::find(letThrough.begin(), letThrough.end(), *widget) == letThrough.end())
            continue;
        const QRectF frame((*widget)->geometry().translated(-screenTopLeft));
        painter.drawPixmap(toPixels(frame), (*widget)->grab(), QRectF());
    }
    return image;
}

std::vector<ScreenShot> SimWindowServer::freeze(const std::vector<Screen>& screens,
    const std::vector<const QWidget*>& letThrough)
{
    requirePermission();
    std::vector<ScreenShot> shots;
    for (const Screen& screen : screens) {
        if (!displayPresent(screen))
            continue;
        const QRectF whole(0, 0, screen.frame.size.width, screen.frame.size.height);
        shots.push_back({screen, compose(screen, whole, pixelSize(screen.frame.size, screen.backingScale), letThrough)});
    }
    if (shots.empty())
        throw ScreenCaptureError(ScreenCaptureError::Kind::noDisplay, "No screen could be taken.");
    return shots;
}

QImage SimWindowServer::grabWindow(std::uint32_t number)
{
    requirePermission();
    if (closingBeforeGrab_.erase(number))
        removeWindow(number);
    for (QWidget* own : ownWindows())
        if (static_cast<std::uint32_t>(own->winId()) == number)
            return ownWindowPicture(*own).image;
    const SimWindow* found = window(number);
    if (!found)
        throw ScreenCaptureError(ScreenCaptureError::Kind::noWindow, "No window on screen has that number.");
    const double scale = screenShowing(found->frame).value_or(Screen{}).backingScale;
    QImage image(pixelSize(found->frame.size, scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(found->alpha.value_or(1));
    painter.drawImage(QRectF(image.rect()), found->content);
    return image;
}

FrameSource SimWindowServer::regionSource(const Screen& screen, const Rect& rect)
{
    requirePermission();
    if (!displayPresent(screen))
        throw ScreenCaptureError(ScreenCaptureError::Kind::noDisplay, "The screen's display is not there.");
    const QRectF area(rect.minX(), screen.frame.size.height - rect.maxY(), rect.size.width, rect.size.height);
    const QSize pixels = pixelSize(rect.size, screen.backingScale);
    return [this, screen, area, pixels] {
        if (!displayPresent(screen))
            throw ScreenCaptureError(ScreenCaptureError::Kind::noDisplay, "The screen's display is gone.");
        return compose(screen, area, pixels, {});
    };
}

std::vector<WindowInfo> SimWindowServer::windowList()
{
    std::vector<WindowInfo> list;
    const std::int64_t self = desktop_.selfPid();
    const std::string selfName = desktop_.workspace().currentApplication().name;
    for (QWidget* own : ownWindows()) {
        WindowInfo info;
        info.number = static_cast<std::uint32_t>(own->winId());
        info.layer = layerOf(*own);
        info.ownerPid = self;
        info.ownerName = selfName;
        info.bounds = screens::fromQt(QRectF(own->frameGeometry()));
        if (own->windowOpacity() < 1)
            info.alpha = own->windowOpacity();
        list.push_back(std::move(info));
    }
    for (const SimWindow& window : windows_)
        list.push_back({window.number, window.layer, window.ownerPid, window.ownerName, window.frame, window.alpha});
    // Layers decide first; this app's windows lead within a layer.
    std::stable_sort(list.begin(), list.end(), [](const WindowInfo& a, const WindowInfo& b) { return a.layer > b.layer; });
    return list;
}

std::optional<DesktopPicture> SimWindowServer::desktopPicture(const Screen& screen)
{
    if (!screens::qtScreen(screen))
        return std::nullopt;
    const Wallpaper& wallpaper = wallpaperOf(screen);
    if (!wallpaper.file.isEmpty()) {
        const QString file = wallpaper.file;
        return DesktopPicture{QUrl::fromLocalFile(file).toString().toStdString(), [file] { return QImage(file); }};
    }
    const QImage picture = wallpaper.picture;
    return DesktopPicture{"sim-wallpaper:" + screen.name + ":" + std::to_string(wallpaper.revision), [picture] { return picture; }};
}

} // namespace quillmere::desktop
