#include "app/selftest/MainRun.h"

#include "app/kit/BitmapImage.h"
#include "app/selftest/MainRunSteps.h"
#include "app/selftest/ScreenCaptureCheck.h"
#include "app/selftest/SelfTestPictures.h"
#include "app/selftest/ShelfDemo.h"
#include "app/selftest/UiFlow.h"
#include "platform/desktop/Permissions.h"
#include "platform/media/CodeReader.h"
#include "platform/media/TextRecognizer.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace quillmere::SelfTest {

namespace {

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2fs", value);
    return text;
}

void recognition(const MainRunRig& rig, const QImage& picture)
{
    const Sinks& sinks = rig.sinks;
    const auto start = std::chrono::steady_clock::now();
    const auto warm = offMainThread<bool>(sinks, 60, rig.warmUpCodeReader);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sinks.check(warm.value_or(false), "the QR reader warms up on a code of its own (" + seconds(took) + ")");

    const auto text = offMainThread<std::optional<std::string>>(sinks, 60, [recognize = rig.recognizeText, picture] {
        return recognize(picture);
    });
    const QString read = QString::fromStdString(text.value_or(std::nullopt).value_or(""));
    sinks.check(read.contains(QStringLiteral("invoice"), Qt::CaseInsensitive),
                "text capture reads the words (" + QString(read).replace(u'\n', QStringLiteral(" / ")).toStdString() +
                    ")");
}

void suites(const MainRunRig& rig, const QImage& picture)
{
    const SuiteContext context{rig.sinks, rig.folder, picture};
    for (const SuiteRow& row : rig.suites) {
        // A suite that throws (or a row without one) is one failed check;
        // the run goes on.
        try {
            row.run(context);
        } catch (const std::exception& error) {
            rig.sinks.check(false, row.name + " suite ran to its end (" + error.what() + ")");
        }
    }
}

} // namespace

std::string screenList(const std::vector<desktop::Screen>& screens)
{
    std::string text = "[";
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const desktop::Screen& screen = screens[index];
        text += index ? ", \"" : "\"";
        text += std::to_string(std::lround(screen.frame.size.width)) + "×" +
                std::to_string(std::lround(screen.frame.size.height)) + "@" +
                std::to_string(std::lround(screen.backingScale)) + "x\"";
    }
    return text + "]";
}

MainRunRig MainRunRig::shipped(const std::filesystem::path& folder, const QStringList& arguments)
{
    MainRunRig rig;
    rig.sinks = Sinks::standard();
    rig.folder = folder;
    rig.arguments = arguments;
    rig.makePicture = [] { return makeImage(1200, 700, "Invoice total 4,280 USD"); };
    rig.warmUpCodeReader = [] { return CodeReader::warmUp(); };
    rig.recognizeText = [](const QImage& picture) { return TextRecognizer::recognize(toBitmap(picture)); };
    rig.suites = shippedSuites();
    rig.mayRecordScreen = [] { return desktop::Permissions::shared().screenRecordingPreflight(); };
    rig.screens = [] { return desktop::screens::all(); };
    rig.captureScreens = [sinks = rig.sinks, folder] { SelfTest::captureScreens(ScreenCaptureRig::shipped(sinks, folder)); };
    rig.uiFlow = [](const Sinks& sinks, const std::filesystem::path& folder) { SelfTest::uiFlow(sinks, folder); };
    return rig;
}

void runMain(const MainRunRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto picture = rig.makePicture();
    if (!picture) {
        sinks.check(false, "make a test picture");
        return;
    }
    sinks.check(picture->width() == 1200 && picture->height() == 700, "test picture is 1200×700");

    recognition(rig, *picture);
    const auto annotated = editorModel(rig, *picture);
    picture->save(QString::fromStdString((rig.folder / "original.png").string()), "PNG");
    if (!annotated)
        return;
    clipboardHistory(rig, *annotated);
    captureController(rig, *picture, *annotated);

    suites(rig, *picture);

    sinks.info(std::string("screen recording permission: ") + (rig.mayRecordScreen() ? "allowed" : "not yet allowed"));
    sinks.info("screens: " + screenList(rig.screens()));
    if (rig.mayRecordScreen())
        rig.captureScreens();

    if (rig.arguments.contains(QStringLiteral("--ui")))
        rig.uiFlow(sinks, rig.folder);
    if (rig.arguments.contains(QStringLiteral("--shelf")))
        shelfDemo(sinks, rig.folder);
}

} // namespace quillmere::SelfTest
