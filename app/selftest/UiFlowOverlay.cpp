#include "app/selftest/UiFlowSteps.h"

#include "app/capture/ScreenCapturer.h"
#include "app/capture/SelectionSession.h"
#include "core/capture/RectMath.h"
#include "platform/desktop/Screens.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace quillmere::SelfTest {

namespace {

using namespace uiFlowParts;

// A mouse event as the window system hands it to the view: at a point of
// the view given in its own points, y up.
void sendMouse(SelectionView& view, QEvent::Type type, Point at, Qt::MouseButtons held)
{
    const QPointF local = desktop::screens::toQtLocal({at.x, at.y}, view.height());
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, view.mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

bool sitsOnScreens(std::vector<SelectionWindow*> windows, const std::vector<desktop::ScreenShot>& shots)
{
    std::vector<desktop::Rect> frames;
    for (const desktop::ScreenShot& shot : shots)
        frames.push_back(shot.screen.frame);
    std::stable_sort(windows.begin(), windows.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().x() < b->geometry().x(); });
    std::stable_sort(frames.begin(), frames.end(),
                     [](const desktop::Rect& a, const desktop::Rect& b) { return a.minX() < b.minX(); });
    for (std::size_t index = 0; index < std::min(windows.size(), frames.size()); ++index)
        if (!(desktop::screens::fromQt(QRectF(windows[index]->geometry())) == frames[index]))
            return false;
    return true;
}

// Views whose session has ended take a pointer move and draw.
void afterTheEnd(const UiFlowRig& rig, const std::vector<desktop::ScreenShot>& shots)
{
    const Sinks& sinks = rig.sinks;
    auto ended = std::make_shared<bool>(false);
    auto session = openOverlay(rig, shots, {}, SelectionMode::area, std::nullopt,
                               [ended](Selection) { *ended = true; });
    pause(sinks, 0.3);
    std::vector<QPointer<SelectionWindow>> kept;
    for (SelectionWindow* window : shownOverlays())
        kept.emplace_back(window);

    session->finish(Selection::cancelled());
    sinks.wait(1, [ended] { return *ended; });
    pause(sinks, 0.2);
    for (const QPointer<SelectionWindow>& window : kept) {
        if (!window)
            continue;
        sendMouse(*window->selectionView(), QEvent::MouseMove, {50, 50}, Qt::NoButton);
        window->selectionView()->repaint();
    }
    sinks.check(true, "overlay survives events after its session ended (" + std::to_string(kept.size()) + ")");
}

} // namespace

namespace uiFlowParts {

std::unique_ptr<SelectionSession> openOverlay(const UiFlowRig& rig, std::vector<desktop::ScreenShot> shots,
                                              const std::vector<desktop::WindowInfo>& targets, SelectionMode mode,
                                              std::optional<LastArea> lastArea, std::function<void(Selection)> completion)
{
    auto session = std::make_unique<SelectionSession>(std::move(shots), targets, mode, true,
                                                      QString::fromUtf8(uiScene::prompt), lastArea,
                                                      std::move(completion));
    session->begin();
    rig.overlayOpened(*session);
    return session;
}

} // namespace uiFlowParts

std::optional<Selection> overlayOnEveryScreen(const UiFlowRig& rig, const std::vector<desktop::ScreenShot>& shots)
{
    const Sinks& sinks = rig.sinks;
    auto chosen = std::make_shared<std::optional<Selection>>();
    auto session = openOverlay(rig, shots, screenCapturer::visibleWindows(), SelectionMode::area, std::nullopt,
                               [chosen](Selection selection) { *chosen = std::move(selection); });
    pause(sinks, 0.8);

    const std::vector<SelectionWindow*> windows = shownOverlays();
    sinks.check(windows.size() == shots.size(),
                "selection overlay covers every screen (" + std::to_string(windows.size()) + ")");
    sinks.check(sitsOnScreens(windows, shots), "each overlay sits exactly on its screen");

    // The test area dragged out on the first screen, as a person would.
    if (const std::vector<SelectionView*> views = session->viewsForTesting(); !views.empty()) {
        SelectionView& view = *views.front();
        const Rect area = testArea();
        sendMouse(view, QEvent::MouseButtonPress, {area.minX(), area.minY()}, Qt::LeftButton);
        sendMouse(view, QEvent::MouseMove, {maxX(area), maxY(area)}, Qt::LeftButton);
        sendMouse(view, QEvent::MouseButtonRelease, {maxX(area), maxY(area)}, Qt::NoButton);
    }
    sinks.wait(1, [chosen] { return chosen->has_value(); });
    sinks.check(shownOverlays().empty(), "overlay goes away after selecting");
    if (!*chosen)
        return std::nullopt;
    const Selection selection = **chosen;
    session.reset();

    afterTheEnd(rig, shots);
    return selection;
}

void windowTarget(const UiFlowRig& rig, const std::vector<desktop::ScreenShot>& shots)
{
    const Sinks& sinks = rig.sinks;
    const desktop::ScreenShot& last = shots.back();
    const desktop::Rect screen = last.screen.frame;
    const desktop::Point pointer = desktop::screens::pointerLocation();
    const double x = screen.midX() > pointer.x ? screen.maxX() - 200 : screen.minX() + 100;
    const double y = screen.minY() + 100;
    desktop::WindowInfo target;
    target.number = uiScene::targetNumber;
    target.ownerName = uiScene::targetOwner;
    target.bounds = {{x, y}, {100, 80}};

    auto picked = std::make_shared<std::optional<std::uint32_t>>();
    auto session = openOverlay(rig, {last}, {target}, SelectionMode::window, std::nullopt, [picked](Selection selection) {
        if (selection.kind == Selection::Kind::window)
            *picked = selection.windowNumber;
    });
    // A click with no press or move before it: the view must look under
    // the click itself.
    if (const std::vector<SelectionView*> views = session->viewsForTesting(); !views.empty())
        sendMouse(*views.front(), QEvent::MouseButtonRelease,
                  {x + 50 - screen.minX(), y + 40 - screen.minY()}, Qt::NoButton);
    sinks.wait(1, [picked] { return picked->has_value(); });
    sinks.check(*picked == uiScene::targetNumber, "window selection uses the click location without a prior mouse move");
    session->finish(Selection::cancelled());
}

} // namespace quillmere::SelfTest
