#include "app/capture/CaptureController.h"

#include "app/base/Alert.h"
#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "app/capture/CaptureDelivery.h"
#include "app/capture/CapturePins.h"
#include "app/capture/CapturePreviews.h"
#include "app/capture/DelayedCapture.h"
#include "app/capture/ScreenCapturer.h"
#include "app/capture/StepCapture.h"
#include "app/capture/TextCapture.h"
#include "app/capture/TextToolsPanel.h"
#include "app/editor/AnnotationWindowController.h"
#include "app/kit/PermissionHelp.h"
#include "app/kit/Toast.h"
#include "core/capture/CaptureGeometry.h"
#include "platform/desktop/Permissions.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Log.h"
#include "platform/media/TextRecognizer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <utility>

namespace quillmere {

namespace {

using desktop::ScreenCaptureError;

constexpr const char* failureSymbol = "exclamationmark.triangle.fill";

Size sizeOf(const desktop::Screen& screen)
{
    return {screen.frame.size.width, screen.frame.size.height};
}

QString describe(const std::exception& error)
{
    if (const auto* grab = dynamic_cast<const ScreenCaptureError*>(&error))
        if (const auto text = screenCapturer::failureDescription(grab->kind()))
            return *text;
    return QString::fromStdString(error.what());
}

std::vector<LastArea::Screen> described(const std::vector<desktop::Screen>& screens)
{
    std::vector<LastArea::Screen> result;
    for (const desktop::Screen& screen : screens)
        result.push_back({screen.displayID, sizeOf(screen)});
    return result;
}

int pointerIndex(const std::vector<desktop::Screen>& screens)
{
    const auto under = desktop::screens::underPointer();
    for (int index = 0; under && index < int(screens.size()); ++index)
        if (screens[index] == *under)
            return index;
    return 0;
}

} // namespace

CaptureController::CaptureController(ClipboardService* clipboard, Preferences* preferences)
    : clipboard_(clipboard)
    , preferences_(preferences)
    , delivery_(std::make_unique<CaptureDelivery>(*this, clipboard, preferences))
    , textCapture_(std::make_unique<TextCapture>(clipboard, preferences))
    , delay_(std::make_unique<DelayedCapture>(preferences))
    , steps_(std::make_unique<StepCapture>())
    , textTools_(std::make_unique<TextToolsPanel>())
    , terminate_([] { QCoreApplication::quit(); })
{
    finishImage_ = [this](QImage picture, CaptureContext context) { delivery_->finishImage(std::move(picture), context); };
    recognize_ = [this](QImage picture, bool sound) { textCapture_->recognize(std::move(picture), sound); };
    delay_->afterDelay = [this] { captureArea(); };
    delivery_->setSteps(steps_->deliverySteps());
    previews_ = std::make_unique<CapturePreviews>(*this);
    pins_ = std::make_unique<CapturePins>(*this);
    delivery_->setShowPreview([this](const QImage& picture, const CaptureDelivery::Png& png,
                                     const desktop::Screen& screen, const std::optional<std::filesystem::path>& saved,
                                     const Taken& taken) { previews_->showPreview(picture, png, screen, saved, taken); });
    previews_->setShowTextTools(
        [this](const QImage& picture, const desktop::Screen& screen) { showTextTools(picture, screen); });
    delivery_->setAnnotate([this](const QImage& picture, double scale, const std::optional<Taken>& taken) {
        annotate(picture, scale, taken, std::nullopt);
    });
    pins_->setSaveWithPanel([this](const CaptureDelivery::Png& png) { saveWithPanel(png); });
}

void CaptureController::recognize(QImage picture, bool sound)
{
    if (recognize_)
        recognize_(picture.convertToFormat(QImage::Format_RGBA8888), sound);
}

CaptureController::~CaptureController() = default;

void CaptureController::showTextTools(const QImage& picture, const desktop::Screen& screen)
{
    textTools_->show(picture, screen, clipboard_);
}

void CaptureController::setClipboard(ClipboardService* clipboard)
{
    clipboard_ = clipboard;
    delivery_->setClipboard(clipboard);
    textCapture_->setClipboard(clipboard);
}

void CaptureController::captureAfterDelay(std::optional<int> seconds)
{
    delay_->start(seconds, busy_);
}

void CaptureController::cancelDelay()
{
    delay_->cancel();
}

void CaptureController::setAfterDelayForTesting(std::function<void()> started)
{
    delay_->afterDelayForTesting = std::move(started);
}

FloatingPanel* CaptureController::delayPanel() const
{
    return delay_->panel();
}

std::vector<QString> CaptureController::previewQuickTitlesForTesting() const
{
    return previews_->quickTitlesForTesting();
}

void CaptureController::closeEverythingForTesting()
{
    delay_->cancel();
    if (discardRecording_)
        discardRecording_();
    previews_->dismissAll();
    pins_->closeAll();
    // Freed on the next turn, as a window closing itself is; hidden now, as
    // a wait that only handles events never frees it.
    for (auto& editor : std::exchange(editors_, {})) {
        if (QWidget* window = editor->window())
            window->hide();
        editor.release()->deleteLater();
    }
}

Preferences& CaptureController::preferences() const
{
    return preferences_ ? *preferences_ : Preferences::shared();
}

void CaptureController::finishImage(QImage picture, const desktop::Screen& screen)
{
    if (finishImage_)
        finishImage_(picture.convertToFormat(QImage::Format_RGBA8888), CaptureContext{screen, sourceApp_});
}

void CaptureController::warmRedaction() const
{
    // The overlay takes seconds; an engine started now is ready when it closes.
    if (!busy_ && !session_ && preferences().autoRedact())
        TextRecognizer::warmUp(TextRecognizer::Correction::none);
}

void CaptureController::captureArea()
{
    warmRedaction();
    selectionRoad(SelectionMode::area, L("Drag to capture an area"),
        [this](QImage picture, desktop::Screen screen) { finishImage(std::move(picture), screen); });
}

void CaptureController::captureWindow()
{
    warmRedaction();
    selectionRoad(SelectionMode::window, L("Drag to capture an area"),
        [this](QImage picture, desktop::Screen screen) { finishImage(std::move(picture), screen); });
}

void CaptureController::captureText()
{
    if (!busy_ && !session_)
        TextCapture::warmUp();
    selectionRoad(SelectionMode::area, L("Drag over the text to copy"), [this](QImage picture, desktop::Screen) {
        if (recognize_)
            recognize_(picture.convertToFormat(QImage::Format_RGBA8888), true);
    });
}

void CaptureController::captureScrolling()
{
    if (busy_ || session_)
        return;
    busy_ = true;
    noteSourceApp();
    QPointer<CaptureController> self(this);
    choose(SelectionMode::area, true, L("Choose the area to scroll"), [self](Selection selection) {
        if (!self)
            return;
        switch (selection.kind) {
        case Selection::Kind::area:
        case Selection::Kind::window:
            self->startScrolling(selection.shot.screen, selection.rect);
            break;
        case Selection::Kind::screen:
            self->startScrolling(selection.shot.screen, Rect{{0, 0}, sizeOf(selection.shot.screen)});
            break;
        case Selection::Kind::cancelled:
            break;
        }
    });
}

void CaptureController::selectionRoad(SelectionMode mode, const QString& prompt, PictureThen then)
{
    if (busy_ || session_)
        return;
    busy_ = true;
    noteSourceApp();
    select(mode, true, prompt, std::move(then));
}

void CaptureController::choose(SelectionMode mode, bool allowsWindows, const QString& prompt, std::function<void(Selection)> then)
{
    std::vector<desktop::ScreenShot> shots;
    try {
        shots = screenCapturer::capture(desktop::screens::all());
    } catch (const std::exception& error) {
        busy_ = false;
        report(error);
        return;
    }
    targets_ = screenCapturer::visibleWindows();
    QPointer<CaptureController> self(this);
    session_ = std::make_unique<SelectionSession>(std::move(shots), targets_, mode, allowsWindows, prompt,
        preferences().lastArea(), [self, then = std::move(then)](Selection selection) {
            if (!self)
                return;
            self->session_.reset();
            self->busy_ = false;
            then(std::move(selection));
        });
    session_->begin();
}

void CaptureController::select(SelectionMode mode, bool allowsWindows, const QString& prompt, PictureThen then)
{
    QPointer<CaptureController> self(this);
    choose(mode, allowsWindows, prompt, [self, then = std::move(then)](Selection selection) {
        if (self)
            self->resolve(selection, then);
    });
}

std::optional<QImage> CaptureController::cut(const desktop::ScreenShot& shot, const Rect& rect) const
{
    const auto pixels = CaptureGeometry::pixelRect(rect, sizeOf(shot.screen),
        {double(shot.image.width()), double(shot.image.height())});
    if (!pixels)
        return std::nullopt;
    const QRect area(int(pixels->minX()), int(pixels->minY()), int(pixels->width()), int(pixels->height()));
    if (!shot.image.rect().contains(area))
        return std::nullopt;
    QImage crop = shot.image.copy(area);
    if (crop.isNull())
        return std::nullopt;
    return crop;
}

void CaptureController::resolve(const Selection& selection, const PictureThen& then)
{
    switch (selection.kind) {
    case Selection::Kind::area:
        if (const std::uint32_t display = selection.shot.screen.displayID; display != 0)
            preferences().setLastArea(LastArea{display, selection.rect});
        if (auto crop = cut(selection.shot, selection.rect))
            then(std::move(*crop), selection.shot.screen);
        return;
    case Selection::Kind::window: {
        for (const desktop::WindowInfo& target : targets_)
            if (target.number == selection.windowNumber) {
                if (!target.ownerName.empty())
                    sourceApp_ = QString::fromStdString(target.ownerName);
                break;
            }
        try {
            QImage picture = screenCapturer::capture(selection.windowNumber);
            then(std::move(picture), selection.shot.screen);
        } catch (const std::exception&) {
            // Closed or hidden since the click: its part of the frozen screen.
            if (auto crop = cut(selection.shot, selection.rect))
                then(std::move(*crop), selection.shot.screen);
        }
        return;
    }
    case Selection::Kind::screen:
        then(selection.shot.image, selection.shot.screen);
        return;
    case Selection::Kind::cancelled:
        return;
    }
}

void CaptureController::captureFullscreen()
{
    if (busy_)
        return;
    const auto screen = desktop::screens::underPointer();
    if (!screen)
        return;
    busy_ = true;
    noteSourceApp();
    try {
        const auto shots = screenCapturer::capture(std::vector<desktop::Screen>{*screen});
        if (!shots.empty())
            finishImage(shots.front().image, shots.front().screen);
    } catch (const std::exception& error) {
        report(error);
    }
    busy_ = false;
}

void CaptureController::captureLastArea()
{
    if (busy_)
        return;
    const auto screens = desktop::screens::all();
    const auto& remembered = preferences().lastArea();
    if (!remembered) {
        captureArea();
        return;
    }
    const auto resolved = remembered->resolve(described(screens), pointerIndex(screens));
    if (!resolved) {
        captureArea();
        return;
    }
    busy_ = true;
    noteSourceApp();
    try {
        const auto shots = screenCapturer::capture(std::vector<desktop::Screen>{screens.at(resolved->index)});
        if (!shots.empty())
            if (auto crop = cut(shots.front(), resolved->rect))
                finishImage(std::move(*crop), shots.front().screen);
    } catch (const std::exception& error) {
        report(error);
    }
    busy_ = false;
}

void CaptureController::startScrolling(const desktop::Screen& screen, const Rect& rect, desktop::FrameSource source)
{
    const Rect onScreen = intersection(rect, Rect{{0, 0}, sizeOf(screen)});
    if (busy_ || scrolling_ || isNull(onScreen))
        return;
    const Rect whole = integral(onScreen);
    if (whole.width() < 20 || whole.height() < 40)
        return;
    busy_ = true;
    if (!source) {
        try {
            source = screenCapturer::regionSource(screen,
                desktop::Rect{{whole.minX(), whole.minY()}, {whole.width(), whole.height()}});
        } catch (const std::exception& error) {
            busy_ = false;
            report(error);
            return;
        }
    }
    if (!startScrolling_) {
        // No scrolling capture in this build: nothing may stay busy.
        busy_ = false;
        return;
    }
    scrolling_ = true;
    startScrolling_(screen, whole, std::move(source));
}

void CaptureController::scrollingEnded(std::optional<QImage> picture, const desktop::Screen& screen)
{
    scrolling_ = false;
    busy_ = false;
    if (picture)
        finishImage(std::move(*picture), screen);
}

void CaptureController::noteSourceApp()
{
    desktop::Workspace& workspace = desktop::Workspace::shared();
    const auto front = workspace.frontmostApplication();
    if (!front || front->bundleIdentifier == workspace.currentApplication().bundleIdentifier || front->name.empty())
        sourceApp_.reset();
    else
        sourceApp_ = QString::fromStdString(front->name);
}

void CaptureController::deliverForTesting(const Selection& selection)
{
    resolve(selection, [this](QImage picture, desktop::Screen screen) { finishImage(std::move(picture), screen); });
}

void CaptureController::report(const std::exception& error)
{
    const QString description = describe(error);
    logging::app().error("Capture failed: " + description.toStdString());
    if (isPermissionError(error)) {
        askForPermission();
        return;
    }
    Toast::show(L("Capture failed: %@", description), failureSymbol);
}

QString CaptureController::describe(const std::exception& error)
{
    return quillmere::describe(error);
}

bool CaptureController::isPermissionError(const std::exception& error)
{
    const auto* grab = dynamic_cast<const ScreenCaptureError*>(&error);
    if (!grab)
        return false;
    switch (grab->kind()) {
    case ScreenCaptureError::Kind::permissionDeclined:
        return true;
    case ScreenCaptureError::Kind::noDisplay:
        return !desktop::Permissions::shared().screenRecordingPreflight();
    case ScreenCaptureError::Kind::noWindow:
    case ScreenCaptureError::Kind::failed:
        break;
    }
    return false;
}

void CaptureController::askForPermission()
{
    desktop::Permissions& permissions = desktop::Permissions::shared();
    if (!askedThisLaunch_ && !permissions.screenRecordingPreflight()) {
        askedThisLaunch_ = true;
        if (permissions.requestScreenRecording())
            return;
    }
    // The session gives screen capture or it does not: there are no settings
    // to open and reopening changes nothing, so the alert only says what to do.
    Alert alert;
    alert.messageText = L("macOS did not let Quillmere capture the screen.");
    alert.informativeText = permission_help::explanation(Localization::shared());
    desktop::Workspace::shared().activateSelf();
    alert.runModal();
}

void CaptureController::relaunch()
{
    if (relauncher_ ? relauncher_() : desktop::Workspace::shared().relaunch()) {
        terminate_();
        return;
    }
    // Quitting now would leave no running copy and no word why.
    const QString reason = L("The new instance did not start.");
    logging::app().error("Reopening failed: " + reason.toStdString());
    Toast::show(L("Could not reopen Quillmere: %@", reason), failureSymbol);
}

} // namespace quillmere
