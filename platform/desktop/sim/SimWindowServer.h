#pragma once

#include "platform/desktop/ScreenCapture.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class QWidget;

namespace quillmere::desktop {

class SimDesktop;

// A tall page behind a window's viewport, between bars that stay put, as
// a document or a web page shows. Pictures are at `scale` pixels per point
// and as wide as the window.
struct SimScrollingContent {
    QImage header;
    QImage page;
    QImage footer;
    double scale = 2;
    // Pixel rows of the page above the viewport.
    int offset = 0;
    // Points the page moves per point of a posted wheel scroll: each
    // application scrolls its own distance per wheel step.
    double wheelSpeed = 1;
};

// A window of another simulated application.
struct SimWindow {
    // Given by the window server when 0.
    std::uint32_t number = 0;
    std::int64_t ownerPid = 0;
    // Taken from the owner when empty.
    std::string ownerName;
    // Global points, y up.
    Rect frame;
    int layer = 0;
    std::optional<double> alpha;
    // What the window shows, stretched over its frame.
    QImage content;
    // A scrolling window draws its content from the page.
    std::optional<SimScrollingContent> scrolling;
};

// The simulated desktop's screens as pictures: a wallpaper per screen, the
// other applications' windows and this app's own windows in the order they
// were shown. A frozen screen is the wallpaper, the windows back to front,
// then this app's let-through windows, so grabs hold real pixels.
class SimWindowServer final : public QObject, public ScreenCapture {
    Q_OBJECT
public:
    explicit SimWindowServer(SimDesktop& desktop);
    ~SimWindowServer() override;

    // Back to the starting scene: a drawn wallpaper on every screen, the
    // Finder's three windows (one holds an e-mail address and a Chinese
    // line), no display missing, no window about to vanish.
    void reset();

    // Wallpapers, by screen name.
    void setWallpaper(const std::string& screenName, QImage picture);
    void setWallpaperFile(const std::string& screenName, const QString& path);
    // The screen's wallpaper at the screen's pixel size.
    QImage wallpaperPicture(const Screen& screen);

    // Windows, front to back; a higher layer is always in front.
    std::uint32_t addWindow(SimWindow window);
    void removeWindow(std::uint32_t number);
    void bringToFront(std::uint32_t number);
    SimWindow* window(std::uint32_t number);
    const std::vector<SimWindow>& windows() const { return windows_; }
    // Removes every other application's window.
    void clearWindows() { windows_.clear(); }
    // Scrolls a scrolling window's page by points (positive: towards its
    // end) as the user would; the page stops at both ends.
    void scrollWindow(std::uint32_t number, double points);
    // A posted wheel scroll: the front scrolling window under the point
    // moves by the distance times its wheel speed. False when none is there.
    bool scrollAt(Point location, double points);

    // Switches for the failures a real desktop brings.
    // The display of the screen with that number is not there for grabs.
    void setDisplayMissing(std::uint32_t displayID, bool missing);
    // The window stays listed but closes when something tries to grab it.
    void closeBeforeGrab(std::uint32_t number) { closingBeforeGrab_.insert(number); }

    // This app's visible windows, the most recently shown first.
    std::vector<QWidget*> ownWindows() const;

    // ScreenCapture
    std::vector<ScreenShot> freeze(const std::vector<Screen>& screens,
        const std::vector<const QWidget*>& letThrough) override;
    QImage grabWindow(std::uint32_t number) override;
    FrameSource regionSource(const Screen& screen, const Rect& rect) override;
    std::vector<WindowInfo> windowList() override;
    std::optional<DesktopPicture> desktopPicture(const Screen& screen) override;

    // The title bar painted over this app's decorated windows in grabs:
    // offscreen there is no window manager to draw one.
    static constexpr double titleBarHeight = 28;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    OwnPicture ownWindowPicture(QWidget& window) override;

private:
    struct Wallpaper {
        QImage picture;
        QString file;
        int revision = 0;
    };

    const Wallpaper& wallpaperOf(const Screen& screen);
    void requirePermission() const;
    bool displayPresent(const Screen& screen) const;
    // The part `area` (screen-local points, y down) of the screen, at `pixels`.
    QImage compose(const Screen& screen, const QRectF& area, QSize pixels, const std::vector<const QWidget*>& letThrough);
    void populate();

    SimDesktop& desktop_;
    std::map<std::string, Wallpaper> wallpapers_;
    int wallpaperRevision_ = 0;
    std::vector<SimWindow> windows_;
    std::uint32_t nextNumber_ = 0;
    std::set<std::uint32_t> missingDisplays_;
    std::set<std::uint32_t> closingBeforeGrab_;
    std::vector<QPointer<QWidget>> shownOrder_;
};

} // namespace quillmere::desktop
