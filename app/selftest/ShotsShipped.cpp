#include "app/selftest/Shots.h"

#include "app/capture/ScreenCapturer.h"
#include "app/editor/AnnotationModel.h"
#include "platform/desktop/ScreenCapture.h"

// The product pictures' collaborators as the app ships them; tests hand in
// broken ones instead.
namespace quillmere::SelfTest {

Shots::Parts Shots::shipped(CaptureController& controller, CaptureRecording& recording,
                            ScrollingCaptureStarter& scrolling, desktop::Screen screen, Sinks sinks)
{
    Parts parts{&controller, &recording, &scrolling, std::move(screen), std::move(sinks), {}, {}, {}};
    parts.grabWindow = [](std::uint32_t number, std::function<void(std::optional<QImage>)> done) {
        try {
            done(screenCapturer::capture(number));
        } catch (const std::exception&) {
            done(std::nullopt);
        }
    };
    const desktop::Screen staging = parts.screen;
    parts.grabOwn = [staging](desktop::Rect area, std::function<void(std::optional<QImage>)> done) {
        QImage picture = desktop::ScreenCapture::shared().grabOwn(staging, area);
        done(picture.isNull() ? std::nullopt : std::optional<QImage>(std::move(picture)));
    };
    parts.redact = [](AnnotationModel& model, std::function<void(int)> done) { model.redact(std::move(done)); };
    return parts;
}

} // namespace quillmere::SelfTest
