#include "app/selftest/MarkupSuites.h"

#include "app/editor/AnnotationModel.h"
#include "app/imaging/BackdropRenderer.h"
#include "app/kit/BitmapImage.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/SystemColors.h"
#include "core/capture/BackdropLayout.h"
#include "core/capture/StrokeSize.h"
#include "platform/desktop/Screens.h"
#include "platform/media/TextRecognizer.h"

#include <cmath>
#include <cstdio>

namespace quillmere::SelfTest {

namespace {

constexpr double kScale = 2;

std::string colourText(const RGB& colour)
{
    char text[48];
    std::snprintf(text, sizeof text, "r%.2f g%.2f b%.2f", colour.r, colour.g, colour.b);
    return text;
}

// A new mark in the editor's red at the medium stroke, in picture pixels.
template <class Kind>
Annotation mark(Kind shape)
{
    const SystemColors::Colour red = SystemColors::red;
    return Annotation{Uuid::random(), Annotation::Shape{std::move(shape)}, DocumentColor{red.r, red.g, red.b, 1},
                      StrokeSizes::strokePoints(StrokeSize::medium) * kScale};
}

void save(const QImage& picture, const std::filesystem::path& file)
{
    picture.save(QString::fromStdString(file.string()), "PNG");
}

int truncated(double value)
{
    return static_cast<int>(std::trunc(value));
}

} // namespace

std::optional<QImage> finishedPicture(const QImage& picture, const std::vector<Annotation>& marks,
                                      const std::optional<Backdrop>& backdrop, double scale)
{
    AnnotationModel::Setup setup;
    setup.image = picture;
    setup.scale = scale;
    setup.backdrop = backdrop;
    AnnotationModel model(std::move(setup));
    for (const Annotation& mark : marks)
        model.add(mark);
    return model.result(false);
}

BackdropRig BackdropRig::shipped(const SuiteContext& context)
{
    BackdropRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.picture = context.picture;
    rig.finish = &finishedPicture;
    rig.frame = [](const QImage& picture, const Backdrop& backdrop, double scale, const std::optional<QImage>& wallpaper) {
        return BackdropRenderer::render(picture, backdrop, scale, wallpaper, std::nullopt);
    };
    rig.wallpaper = [] {
        const auto screens = desktop::screens::all();
        return BackdropRenderer::wallpaper(screens.empty() ? std::nullopt : std::optional(screens.front()));
    };
    return rig;
}

void backdrops(const BackdropRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const QImage& picture = rig.picture;
    const Backdrop lagoon{Backdrop::Fill::gradient(1), 50, 16, 0.8, Backdrop::Aspect::free};
    const auto finished = rig.finish(picture, {mark(Annotation::Shape::Rectangle{Rect{{80, 260}, {700, 120}}})}, lagoon, kScale);
    if (!finished) {
        sinks.check(false, "render a picture on a background");
        return;
    }
    const QImage& r = *finished;
    save(r, rig.folder / "backdrop.png");
    const BackdropLayout layout = BackdropLayout::of(lagoon, {double(picture.width()), double(picture.height())}, kScale);
    const int minX = truncated(layout.image.minX());
    const int minY = truncated(layout.image.minY());
    const int midX = truncated(layout.image.minX() + layout.image.width() / 2);
    const int maxY = truncated(layout.image.minY() + layout.image.height());
    const int w = r.width();
    const int h = r.height();

    sinks.check(w == picture.width() + 200 && h == picture.height() + 200,
                "background adds the padding on every side (" + sizeText(r) + ")");
    const RGB a = pixel(r, 4, 4);
    const RGB b = pixel(r, w - 5, h - 5);
    sinks.check(a.g - a.r > 0.2 && b.b - b.r > 0.2 && !(a == b),
                "the gradient fills the background (" + colourText(a) + " → " + colourText(b) + ")");
    const RGB inside = pixel(r, minX + 1180, minY + 20);
    const RGB original = pixel(picture, 1180, 20);
    sinks.check(std::abs(inside.r - original.r) < 0.02 && std::abs(inside.b - original.b) < 0.02,
                "the picture sits inside, unchanged");
    const RGB edge = pixel(r, minX + 80, minY + 320);
    sinks.check(edge.r > 0.7 && edge.g < 0.45, "marks move with the picture");
    const RGB corner = pixel(r, minX + 2, minY + 2);
    sinks.check(corner.r < 0.6, "the corners are rounded (" + colourText(corner) + ")");
    const RGB under = pixel(r, midX, maxY + 12);
    const RGB bottom = pixel(r, midX, h - 3);
    sinks.check(bottom.r + bottom.g + bottom.b - 0.08 > under.r + under.g + under.b,
                "a shadow falls under the picture (" + colourText(under) + " vs " + colourText(bottom) + ")");

    const Backdrop square{Backdrop::Fill::none(), 20, 0, 0, Backdrop::Aspect::square};
    const auto s = rig.frame(picture, square, kScale, std::nullopt);
    sinks.check(s && s->width() == s->height() && s->width() == picture.width() + 80, "the square shape makes a square");
    if (s)
        sinks.check(s->pixelColor(2, 2).alphaF() < 0.01, "no background leaves the padding transparent");

    const Backdrop plain{Backdrop::Fill::none(), 0, 0, 0, Backdrop::Aspect::free};
    const auto same = rig.frame(picture, plain, kScale, std::nullopt);
    sinks.check(same && same->cacheKey() == picture.cacheKey(),
                "a background that changes nothing hands back the same picture");

    const auto wallpaper = rig.wallpaper();
    sinks.info("desktop picture for backgrounds: " + (wallpaper ? sizeText(*wallpaper) : std::string("not readable")));
    if (!wallpaper)
        return;
    const Backdrop desktop{Backdrop::Fill::wallpaper(), 64, 12, 0.6, Backdrop::Aspect::free};
    if (const auto onDesktop = rig.frame(picture, desktop, kScale, wallpaper)) {
        save(*onDesktop, rig.folder / "backdrop-wallpaper.png");
        sinks.check(onDesktop->width() == picture.width() + 256, "the desktop picture works as a background");
    }
}

SpotlightBlurRig SpotlightBlurRig::shipped(const SuiteContext& context)
{
    SpotlightBlurRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.picture = context.picture;
    rig.finish = &finishedPicture;
    rig.recognizeText = [](const QImage& picture) { return TextRecognizer::recognize(toBitmap(picture)); };
    return rig;
}

void spotlightAndBlur(const SpotlightBlurRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const QImage& picture = rig.picture;
    std::vector<Annotation> marks{
        mark(Annotation::Shape::Spotlight{Rect{{800, 50}, {350, 600}}}),
        mark(Annotation::Shape::Arrow{{100, 120}, {500, 120}}),
        mark(Annotation::Shape::Blur{Rect{{80, 270}, {650, 90}}}),
    };
    const auto finished = rig.finish(picture, marks, std::nullopt, kScale);
    if (!finished) {
        sinks.check(false, "render spotlight and blur");
        return;
    }
    const QImage& r = *finished;
    save(r, rig.folder / "spotlight-blur.png");

    const RGB o = pixel(r, 50, 650);
    const RGB p = pixel(picture, 50, 650);
    sinks.check(o.r < 0.6 * p.r && o.g < 0.6 * p.g,
                "outside the spotlight is dimmed (" + colourText(o) + " from " + colourText(p) + ")");
    const RGB in = pixel(r, 1080, 120);
    const RGB before = pixel(picture, 1080, 120);
    sinks.check(std::abs(in.r - before.r) < 0.02 && std::abs(in.g - before.g) < 0.02, "inside the spotlight is untouched");
    const RGB m = pixel(r, 300, 120);
    sinks.check(m.r > 0.85 && m.g < 0.45, "a mark drawn over the shade stays bright (" + colourText(m) + ")");

    const auto read = offMainThread<std::optional<std::string>>(
        sinks, 60, [recognize = rig.recognizeText, r] { return recognize(r); });
    QString text = QString::fromStdString(read.value_or(std::nullopt).value_or(""));
    text.replace(u'\n', QStringLiteral(" / "));
    sinks.check(!text.contains(QStringLiteral("invoice"), Qt::CaseInsensitive),
                "blurred words cannot be read (" + text.toStdString() + ")");

    marks[2] = marks[2].moved({10, 0});
    const auto* blur = std::get_if<Annotation::Shape::Blur>(&marks[2].shape.value);
    sinks.check(blur && blur->rect.minX() == 90, "a blur moves like other marks");
}

} // namespace quillmere::SelfTest
