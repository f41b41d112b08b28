#include "app/selftest/ScreenCaptureCheck.h"
#include "app/selftest/SelfTestPictures.h"

#include "app/capture/ScreenCapturer.h"
#include "core/capture/CaptureGeometry.h"
#include "platform/desktop/Backend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

namespace quillmere::SelfTest {

namespace {

void save(const QImage& picture, const std::filesystem::path& file)
{
    picture.save(QString::fromStdString(file.string()), "PNG");
}

std::string description(const std::exception& error)
{
    if (const auto* capture = dynamic_cast<const desktop::ScreenCaptureError*>(&error))
        if (const auto text = screenCapturer::failureDescription(capture->kind()))
            return text->toStdString();
    return error.what();
}

// The selected area, in points from the screen's bottom-left corner, cut
// from the screen's frozen picture.
std::optional<QImage> cutArea(const desktop::ScreenShot& shot)
{
    const Size screenSize{shot.screen.frame.size.width, shot.screen.frame.size.height};
    const Size imageSize{double(shot.image.width()), double(shot.image.height())};
    const auto pixels = CaptureGeometry::pixelRect(Rect{{100, 100}, {300, 200}}, screenSize, imageSize);
    if (!pixels)
        return std::nullopt;
    const QRect area(int(pixels->minX()), int(pixels->minY()), int(pixels->width()), int(pixels->height()));
    if (!shot.image.rect().contains(area))
        return std::nullopt;
    return shot.image.copy(area);
}

void sequence(const ScreenCaptureRig& rig)
{
    const Sinks& sinks = rig.sinks;
    if (rig.screenLocked()) {
        sinks.skip("screen, area and window capture", "the screen is locked");
        return;
    }
    try {
        const auto windows = rig.visibleWindows();
        sinks.info("windows on screen: " + std::to_string(windows.size()));
        const auto wide = std::find_if(windows.begin(), windows.end(),
                                       [](const desktop::WindowInfo& window) { return window.bounds.size.width >= 200; });
        if (wide != windows.end()) {
            const QImage picture = rig.captureWindow(wide->number);
            sinks.check(picture.width() >= 1 && picture.height() >= 1,
                        "window of " + wide->ownerName + " captured on its own (" + sizeText(picture) + ")");
            save(picture, rig.folder / "window.png");
        }

        const auto shots = rig.captureScreens(rig.screens());
        sinks.check(shots.size() == rig.screens().size(), "captured every screen (" + std::to_string(shots.size()) + ")");
        for (std::size_t index = 0; index < shots.size(); ++index) {
            const desktop::ScreenShot& shot = shots[index];
            const double width = shot.screen.frame.size.width * shot.screen.backingScale;
            const double height = shot.screen.frame.size.height * shot.screen.backingScale;
            const std::string number = std::to_string(index + 1);
            sinks.check(std::abs(shot.image.width() - width) <= 2 && std::abs(shot.image.height() - height) <= 2,
                        "screen " + number + " captured at full resolution (" + sizeText(shot.image) + ")");
            save(shot.image, rig.folder / ("screen-" + number + ".png"));
        }

        if (!shots.empty()) {
            const auto cut = cutArea(shots.front());
            const double scale = shots.front().screen.backingScale;
            const int width = cut ? cut->width() : 0;
            const int height = cut ? cut->height() : 0;
            sinks.check(cut && width == int(std::floor(300 * scale)) && height == int(std::floor(200 * scale)),
                        "area cut from a screen has the selected size (" + std::to_string(width) + "×" +
                            std::to_string(height) + ")");
        }
    } catch (const std::exception& error) {
        sinks.check(false, "screen capture: " + description(error));
    }
}

} // namespace

bool sessionLocked()
{
    if (desktop::backend() == desktop::Backend::sim)
        return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    // One bounded call: a login manager that does not answer counts as unlocked.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                      QStringLiteral("/org/freedesktop/login1/session/auto"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("LockedHint");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

ScreenCaptureRig ScreenCaptureRig::shipped(const Sinks& sinks, const std::filesystem::path& folder)
{
    ScreenCaptureRig rig;
    rig.sinks = sinks;
    rig.folder = folder;
    rig.screenLocked = &sessionLocked;
    rig.visibleWindows = [] { return screenCapturer::visibleWindows(); };
    rig.captureWindow = [](std::uint32_t window) { return screenCapturer::capture(window); };
    rig.captureScreens = [](const std::vector<desktop::Screen>& screens) { return screenCapturer::capture(screens); };
    rig.screens = [] { return desktop::screens::all(); };
    rig.now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    return rig;
}

void captureScreens(const ScreenCaptureRig& rig)
{
    auto finishedAt = std::make_shared<std::optional<double>>();
    const double started = rig.now();
    QTimer::singleShot(0, QCoreApplication::instance(), [rig, finishedAt] {
        sequence(rig);
        *finishedAt = rig.now();
    });
    rig.sinks.wait(rig.timeLimit, [finishedAt] { return finishedAt->has_value(); });
    // The captures run on this thread, inside the wait: a stalled one holds
    // the wait past its end, so the clock judges, not the wait's return.
    if (!*finishedAt || **finishedAt - started > rig.timeLimit)
        rig.sinks.check(false, "screen capture finished within " + QString::number(rig.timeLimit).toStdString() + " s");
}

} // namespace quillmere::SelfTest
