#include "app/selftest/WatermarkSuite.h"

#include "app/base/Preferences.h"
#include "app/capture/CaptureController.h"
#include "app/clipboard/ClipboardService.h"
#include "app/imaging/BackdropRenderer.h"
#include "app/imaging/WatermarkLogos.h"
#include "app/imaging/WatermarkRenderer.h"
#include "app/kit/BitmapImage.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/WatermarkKit.h"
#include "app/selftest/WatermarkSuiteRun.h"
#include "app/watermark/WatermarkPreview.h"
#include "core/capture/BackdropLayout.h"
#include "core/capture/WatermarkGeometry.h"
#include "core/capture/WatermarkText.h"
#include "core/history/ClipStore.h"
#include "core/support/ImageCodec.h"
#include "platform/media/TextRecognizer.h"

#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace quillmere::WatermarkSelfTest {

namespace {

constexpr const char* kSignatureText = "@Quillmere Studio";

void save(const Run& run, const QImage& picture, const char* name)
{
    picture.save(QString::fromStdString((run.pictures / name).string()), "PNG");
}

QRectF cornerRegion(const QImage& picture)
{
    const int w = picture.width();
    const int h = picture.height();
    return QRectF(6 * w / 10, 8 * h / 10, 4 * w / 10, h / 5);
}

// The composed picture; the plain one when nothing could be composed.
QImage composed(const Run& run, const QImage& picture, const std::optional<Backdrop>& backdrop, const Watermark& watermark,
                const WatermarkContext& context, double scale)
{
    return run.rig.compose(picture, backdrop, watermark, context, scale).value_or(picture);
}

std::string recognised(const Run& run, const QImage& picture, const QRectF& region)
{
    const QImage crop = picture.copy(region.toAlignedRect());
    if (crop.isNull())
        return {};
    const auto text = SelfTest::offMainThread<std::optional<std::string>>(
        run.rig.sinks, 60, [recognize = run.rig.recognizeText, crop] { return recognize(crop); });
    return text.value_or(std::nullopt).value_or("");
}

bool containsQuillmere(const std::string& text)
{
    return QString::fromStdString(text).contains(QStringLiteral("quillmere"), Qt::CaseInsensitive);
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The mark as the renderer draws it on that picture: built at the
// watermark's size and shrunk by the renderer's own fitting rule.
std::optional<WatermarkRenderer::Mark> effectiveMark(const Watermark& watermark, const std::string& text, QSize picture,
                                                     double scale)
{
    const Size size{double(picture.width()), double(picture.height())};
    return WatermarkRenderer::fittedMark(watermark, text, WatermarkGeometry::fontPixels(watermark, size, scale),
                                         QSizeF(picture));
}

void presets(const Run& run, const WatermarkPresets& factory)
{
    const auto& items = factory.items();
    check(run,
          items.size() >= 2 && items[0].style == Watermark::Style::corner && items[1].style == Watermark::Style::tiled &&
              items[1].text.find("{date}") != std::string::npos && items[1].text.find("{user}") != std::string::npos,
          "the two ready-made presets: a corner signature and an internal-only pattern with date and name");
}

void cornerSignature(const Run& run)
{
    for (const auto& [sample, label] : {std::pair{&run.light, "light"}, std::pair{&run.dark, "dark"}}) {
        const QImage out = composed(run, *sample, std::nullopt, run.signature, context(), kScale);
        save(run, out, label == std::string("light") ? "corner-light.png" : "corner-dark.png");
        const double corner = changed(*sample, out, cornerRegion(*sample), 0.02);
        const double quarter = changed(*sample, out, QRectF(0, 0, sample->width() / 2, sample->height() / 2), 0.02);
        const std::string text = recognised(run, out, cornerRegion(*sample));
        check(run, corner > 0.01 && quarter == 0 && containsQuillmere(text),
              std::string("corner signature on a ") + label + " screenshot: in the corner only, reads “" + oneLine(text) +
                  "”");
    }
}

void scaleThree(const Run& run)
{
    const auto big = scaled(run.light, 1.5);
    if (!big)
        return;
    const auto m2 = effectiveMark(run.signature, kSignatureText, run.light.size(), 2);
    const auto m3 = effectiveMark(run.signature, kSignatureText, big->size(), 3);
    const QImage out = composed(run, *big, std::nullopt, run.signature, context(), 3);
    save(run, out, "corner-3x.png");
    const std::string text = recognised(run, out, cornerRegion(*big));
    const double ratio = (m3 ? m3->fontPixels : 0) / std::max(1.0, m2 ? m2->fontPixels : 1.0);
    check(run, std::abs(ratio - 1.5) < 0.02 && containsQuillmere(text),
          format("at 3× the words are drawn %.2f× as many pixels tall as at 2× and read “", ratio) + text + "”");
}

void missingPlaceholder(const Run& run)
{
    Watermark watermark = run.signature;
    watermark.text = "{app} · {user}\n{app}";
    WatermarkContext noApp = context();
    noApp.appName.reset();
    const std::string resolved = WatermarkText::resolve(watermark.text, noApp);
    const QImage out = composed(run, run.light, std::nullopt, watermark, noApp, kScale);
    const int w = run.light.width();
    const int h = run.light.height();
    const std::string text = recognised(run, out, QRectF(w / 2, 7 * h / 10, w / 2, 3 * h / 10));
    const QString lower = QString::fromStdString(text).toLower();
    check(run,
          resolved == sampleUserName && text.find('{') == std::string::npos && !lower.contains(QStringLiteral("app")) &&
              text.find(sampleUserName) != std::string::npos,
          "without the app's name, “{app} · {user}” shows only the name (“" + text + "”)");
}

void tiledPattern(const Run& run)
{
    for (const auto& [sample, label] : {std::pair{&run.light, "light"}, std::pair{&run.dark, "dark"}}) {
        const QImage out = composed(run, *sample, std::nullopt, run.pattern, context(), kScale);
        save(run, out, label == std::string("light") ? "tiled-light.png" : "tiled-dark.png");
        const std::vector<double> parts = grid(*sample, out, 3, 3);
        const double strongest = maxChange(*sample, out);
        char name[160];
        std::snprintf(name, sizeof name,
                      "pattern on a %s screenshot reaches all 9 parts of it, at most %.0f%% stronger than the picture", label,
                      strongest * 100);
        check(run,
              parts.size() == 9 && std::all_of(parts.begin(), parts.end(), [](double part) { return part > 0.002; }) &&
                  strongest < 0.6,
              name);
    }

    const auto page = longPage(800, 6000);
    if (!page) {
        check(run, false, "make a long page");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const QImage out = composed(run, *page, std::nullopt, run.pattern, context(), kScale);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    save(run, out, "long-tiled.png");
    const std::vector<double> bands = grid(*page, out, 1, 15);
    check(run, std::all_of(bands.begin(), bands.end(), [](double band) { return band > 0.002; }),
          format("the pattern covers all 15 bands of an 800×6000 screenshot (drawn in %.0f ms)", took * 1000));

    const auto mark = effectiveMark(run.signature, kSignatureText, page->size(), kScale);
    const double pixels = mark ? mark->fontPixels : 0;
    // No mark at all is no size to judge.
    check(run, pixels > 0 && pixels < 60,
          "a corner mark on a long screenshot is sized by its width (" + std::to_string(static_cast<int>(pixels)) +
              " px words)");
    if (const auto corner = run.rig.compose(*page, std::nullopt, run.signature, context(), kScale))
        save(run, *corner, "long-corner.png");
}

void logos(const Run& run, SavedSettings& saved)
{
    const auto logo = sampleLogo();
    const auto name = logo ? run.rig.storeLogo(*logo) : std::nullopt;
    if (!name) {
        check(run, false, "store a logo");
        return;
    }
    saved.stored(*name);
    const auto folder = WatermarkLogos::folder();
    const std::filesystem::path location = folder ? *folder / *name : std::filesystem::path(*name);
    std::error_code error;
    check(run, folder && std::filesystem::is_regular_file(location, error) && location.parent_path() == *folder,
          "a chosen logo is copied into Quillmere's own folder (" + location.filename().string() + ")");

    Watermark withLogo = run.signature;
    withLogo.logo = *name;
    withLogo.logoSize = 1.6;
    const auto words = effectiveMark(run.signature, kSignatureText, run.light.size(), kScale);
    const auto both = effectiveMark(withLogo, kSignatureText, run.light.size(), kScale);
    if (!words || !both)
        check(run, false, "measure a logo and words");
    else
        check(run, both->logo && both->size().width() > words->size().width() + 0.9 * both->logoSize.width(),
              "the logo sits beside the words (" + std::to_string(both->logoSize.width()) + " px wide)");
    save(run, composed(run, run.light, std::nullopt, withLogo, context(), kScale), "logo-text-light.png");
    save(run, composed(run, run.dark, std::nullopt, withLogo, context(), kScale), "logo-text-dark.png");
}

void backgrounds(const Run& run)
{
    const Backdrop backdrop{Backdrop::Fill::gradient(3), 60, 12, 0.6, Backdrop::Aspect::free};
    const auto out = run.rig.compose(run.light, backdrop, run.signature, context(), kScale);
    const auto plain = run.rig.frame(run.light, backdrop, kScale);
    const Rect image =
        BackdropLayout::of(backdrop, {double(run.light.width()), double(run.light.height())}, kScale).image;
    const QRectF onScreenshot(image.minX(), image.minY(), image.width(), image.height());
    if (!out || !plain) {
        // A missing renderer must not pass by saying nothing.
        check(run, false, "with a background the corner signature sits in the padding, not on the screenshot");
        check(run, false, "“On the screenshot” puts it on the screenshot instead");
        check(run, false, "a pattern stays on the screenshot, not on its background");
        return;
    }
    const double width = plain->width();
    const double height = plain->height();
    const double midX = image.minX() + image.width() / 2;
    const double maxY = image.minY() + image.height();
    const QRectF paddingCorner(midX, maxY, width - midX, height - maxY);
    save(run, *out, "backdrop-corner.png");
    check(run, changed(*plain, *out, paddingCorner, 0.02) > 0.005 && changed(*plain, *out, onScreenshot, 0.02) == 0,
          "with a background the corner signature sits in the padding, not on the screenshot");

    Watermark onPicture = run.signature;
    onPicture.placement = Watermark::Placement::picture;
    const auto out2 = run.rig.compose(run.light, backdrop, onPicture, context(), kScale);
    check(run,
          out2 && changed(*plain, *out2, onScreenshot, 0.02) > 0 && changed(*plain, *out2, paddingCorner, 0.02) == 0,
          "“On the screenshot” puts it on the screenshot instead");

    const auto out3 = run.rig.compose(run.light, backdrop, run.pattern, context(), kScale);
    if (out3)
        save(run, *out3, "backdrop-tiled.png");
    check(run,
          out3 && changed(*plain, *out3, onScreenshot, 0.02) > 0.01 &&
              changed(*plain, *out3, QRectF(0, 0, image.minX(), height), 0.02) == 0,
          "a pattern stays on the screenshot, not on its background");
}

void jpeg(const Run& run)
{
    const auto marked = run.rig.compose(run.light, std::nullopt, run.pattern, context(), kScale);
    const image::Bytes data = marked ? image::encodeJpeg(toBitmap(*marked), 85) : image::Bytes{};
    const QImage decoded =
        data.empty() ? QImage() : QImage::fromData(reinterpret_cast<const uchar*>(data.data()), int(data.size()), "JPEG");
    if (!marked || data.empty() || decoded.isNull()) {
        check(run, false, "watermarked JPEG");
        return;
    }
    if (FILE* file = std::fopen((run.pictures / "tiled-light.jpg").c_str(), "wb")) {
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
    }
    check(run, decoded.size() == run.light.size() && changed(run.light, decoded, std::nullopt, 0.06) > 0.01,
          "as JPEG the picture keeps its size and the pattern (" + std::to_string(data.size() / 1024) + " KB)");
}

} // namespace

Rig Rig::shipped(const SelfTest::SuiteContext& context)
{
    Rig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.preferences = &Preferences::shared();
    rig.sample = &WatermarkPreview::sample;
    rig.compose = [](const QImage& picture, const std::optional<Backdrop>& backdrop, const Watermark& watermark,
                     const WatermarkContext& marks, double scale) {
        return WatermarkRenderer::compose(picture, backdrop, watermark, marks, scale, std::nullopt, Vector{0, 0},
                                          std::nullopt, std::nullopt);
    };
    rig.frame = [](const QImage& picture, const Backdrop& backdrop, double scale) {
        return BackdropRenderer::render(picture, backdrop, scale, std::nullopt, std::nullopt);
    };
    rig.recognizeText = [](const QImage& picture) { return TextRecognizer::recognize(toBitmap(picture)); };
    rig.storeLogo = &WatermarkLogos::store;
    rig.makeService = [](std::unique_ptr<ClipStore> store) {
        return std::make_unique<ClipboardService>(std::move(store), Preferences::shared());
    };
    rig.makeController = [](ClipboardService& service) {
        return std::make_unique<CaptureController>(&service, &Preferences::shared());
    };
    return rig;
}

void run(const Rig& rig)
{
    const std::filesystem::path pictures = rig.folder / "Watermark";
    std::error_code ignored;
    std::filesystem::create_directories(pictures, ignored);
    SavedSettings saved(*rig.preferences);

    const WatermarkPresets factory = rig.preferences->factoryWatermarks();
    const auto light = rig.sample(false);
    const auto dark = rig.sample(true);
    Run run{rig, pictures, light.value_or(QImage()), dark.value_or(QImage()), {}, {}};
    presets(run, factory);
    if (!light || !dark || factory.items().size() < 2) {
        check(run, false, "make sample screenshots");
        return;
    }
    run.signature = factory.items()[0];
    run.signature.text = kSignatureText;
    run.pattern = factory.items()[1];

    cornerSignature(run);
    scaleThree(run);
    missingPlaceholder(run);
    tiledPattern(run);
    logos(run, saved);
    backgrounds(run);
    jpeg(run);
    if (rig.windows) {
        presetsInTheEditor(run, saved);
        everyCapture(run);
    } else {
        rig.sinks.skip("watermark in the editor and on every capture", "--no-windows");
    }
}

} // namespace quillmere::WatermarkSelfTest
